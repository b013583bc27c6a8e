#!/usr/bin/env bash
# Configures and builds everything into build/ (the program and its database file in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQST_WERROR=$werror >/dev/null
cmake --build build --parallel
