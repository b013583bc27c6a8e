#!/usr/bin/env bash
# Installs what is missing, builds and runs every test offscreen.
#   --sanitize   builds a separate tree (build-sanitize) with AddressSanitizer and UndefinedBehaviorSanitizer
#                and runs every test there; any report fails the test that caused it.
# Other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
for a in "$@"; do
  if [ "$a" = "--sanitize" ]; then
    export QST_SANITIZE=1
  else
    args+=("$a")
  fi
done
bash scripts/install-deps.sh
bash scripts/build.sh
if [ "${QST_SANITIZE:-0}" = "1" ]; then
  build="${BUILD_DIR:-build-sanitize}"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build="${BUILD_DIR:-build}"
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" ${args[@]+"${args[@]}"}
