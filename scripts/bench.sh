#!/usr/bin/env bash
# Installs what is missing, builds and runs the benchmark (the ten-year data are written on the first run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/bin/qst_bench "$@"
