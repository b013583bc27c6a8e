#!/usr/bin/env bash
# Formats every C++ file of the tree with the .clang-format at the root (includes sorted into their groups).
#   --check   changes nothing; lists the files that are not formatted and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# One version formats the same way on every machine: Debian 12's.
formatter=clang-format-14
command -v "$formatter" >/dev/null || formatter=clang-format
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "$check" -eq 0 ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
# A file is formatted when the formatter's output is the file itself. (Its --dry-run reports changes that
# change nothing on namespace comments in Chinese.)
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '"$0" "$1" | cmp -s - "$1" || echo "$1"' "$formatter")
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted (run bash scripts/format.sh):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
