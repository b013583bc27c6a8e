#!/usr/bin/env bash
# Installs what is missing, builds, writes the delivered database file and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/bin/qst3.0.7.exe
