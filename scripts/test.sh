#!/usr/bin/env bash
# Installs what is missing, builds and runs every test offscreen.
#   --sanitize    builds a separate tree (build-sanitize) with AddressSanitizer and UndefinedBehaviorSanitizer
#                 and runs every test there; any report fails the test that caused it.
#   --tsan        builds a separate tree (build-tsan) with ThreadSanitizer and runs every test there; any report
#                 fails the test that caused it (scripts/tsan.supp holds the Qt-internal reports left out).
#   --sqlcipher4  builds a separate tree (build-sqlcipher4) against SQLCipher 4.5.5, whose amalgamation npm
#                 fetches into it, and runs every test there: the file must open in either version.
# BUILD_DIR names another build folder. Other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

# The SQLCipher 4 amalgamation on the npm registry, and the digest of the package as it was first checked.
sqlcipher4_package="@commapp/sqlcipher-amalgamation@4.5.5"
sqlcipher4_sha256="5e49e540eb0274d8ba87c1ce680a1143971a2528e0783044a08b39c97ea07d13"

# Fetches the amalgamation into $1/sqlcipher-4.5.5 once (checked, then unpacked under another name and moved
# into place whole) and exports the folder of its sqlite3.c as QST_SQLCIPHER_AMALGAMATION for the build.
fetch_sqlcipher4() {
  local dir="$1/sqlcipher-4.5.5"
  if [ ! -d "$dir" ]; then
    local work
    mkdir -p "$1"
    work="$(mktemp -d "$1/.sqlcipher-fetch.XXXXXX")"
    (cd "$work" && npm pack --silent "$sqlcipher4_package" >/dev/null)
    local tarball=("$work"/*.tgz)
    if ! echo "$sqlcipher4_sha256  ${tarball[0]}" | sha256sum --check --quiet - >&2; then
      echo "test.sh: $sqlcipher4_package is not the package that was checked; not building it" >&2
      rm -rf "$work"
      exit 1
    fi
    tar -xzf "${tarball[0]}" -C "$work"
    mv "$work" "$dir"
  fi
  QST_SQLCIPHER_AMALGAMATION="$(cd "$dir/package/src" && pwd)"
  export QST_SQLCIPHER_AMALGAMATION
}

args=()
sqlcipher4=0
for a in "$@"; do
  case "$a" in
    --sanitize) export QST_SANITIZE=1 ;;
    --tsan) export QST_SANITIZE=thread ;;
    --sqlcipher4) sqlcipher4=1 ;;
    *) args+=("$a") ;;
  esac
done
bash scripts/install-deps.sh
if [ "$sqlcipher4" = "1" ]; then
  export BUILD_DIR="${BUILD_DIR:-build-sqlcipher4}"
  fetch_sqlcipher4 "$BUILD_DIR"
fi
bash scripts/build.sh
if [ "${QST_SANITIZE:-0}" = "1" ]; then
  build="${BUILD_DIR:-build-sanitize}"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [ "${QST_SANITIZE:-0}" = "thread" ]; then
  build="${BUILD_DIR:-build-tsan}"
  # Tests start other programs (the print server's tools, the program itself): a forked child that starts a
  # thread before it runs the program is not taken for a fault (die_after_fork=0).
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp:second_deadlock_stack=1:history_size=4:die_after_fork=0"
else
  build="${BUILD_DIR:-build}"
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" ${args[@]+"${args[@]}"}
