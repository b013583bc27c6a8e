#!/usr/bin/env bash
# Configures and builds everything into build/ (the program and its database file in build/bin).
# BUILD_DIR names another build folder. QST_SANITIZE=1 builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-sanitize unless BUILD_DIR says otherwise); QST_SANITIZE=thread builds
# with ThreadSanitizer (into build-tsan; run with TSAN_OPTIONS naming scripts/tsan.supp, as test.sh --tsan
# does). QST_SQLCIPHER_AMALGAMATION
# names the folder of an SQLCipher amalgamation to build against in place of the system's library.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize="${QST_SANITIZE:-0}"
if [ "$sanitize" = "1" ]; then
  build="${BUILD_DIR:-build-sanitize}"
elif [ "$sanitize" = "thread" ]; then
  build="${BUILD_DIR:-build-tsan}"
elif [ "$sanitize" != "0" ]; then
  echo "build.sh: QST_SANITIZE is 1 (address and undefined behaviour) or thread, not $sanitize" >&2
  exit 2
else
  build="${BUILD_DIR:-build}"
fi
# Warnings are errors in CI (QST_WERROR=ON, which .ci/run sets) and wherever CI=true.
werror="${QST_WERROR:-OFF}"
[ "${CI:-}" = "true" ] && werror=ON
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags=()
if [ "$sanitize" = "1" ]; then
  san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  flags=(-DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san")
elif [ "$sanitize" = "thread" ]; then
  san="-fsanitize=thread -fno-omit-frame-pointer"
  flags=(-DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san")
fi
# The sanitizers slow every test several times: each may run longer.
if [ "$sanitize" != "0" ]; then
  flags+=(-DQST_TEST_TIMEOUT=1200)
fi
if [ -n "${QST_SQLCIPHER_AMALGAMATION:-}" ]; then
  flags+=(-DQST_SQLCIPHER_AMALGAMATION="$QST_SQLCIPHER_AMALGAMATION")
  command -v ccache >/dev/null && flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQST_WERROR=$werror "${launcher[@]}" "${flags[@]}" >/dev/null
cmake --build "$build" --parallel
