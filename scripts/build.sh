#!/usr/bin/env bash
# Configures and builds everything into build/ (the program and its database file in build/bin).
# BUILD_DIR names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
# Warnings are errors in CI (QST_WERROR=ON, which .ci/run sets) and wherever CI=true.
werror="${QST_WERROR:-OFF}"
[ "${CI:-}" = "true" ] && werror=ON
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQST_WERROR=$werror "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel
