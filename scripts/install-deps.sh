#!/usr/bin/env bash
# Installs what the build, the program and the tests need, from Debian's packages.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6printsupport6
  libsqlcipher-dev sqlcipher libicu-dev libssl-dev libsodium-dev
  fonts-noto-cjk python3-fonttools poppler-utils clang-format
  libcups2-dev cups printer-driver-cups-pdf
)
# npm fetches the SQLCipher 4 amalgamation (scripts/test.sh --sqlcipher4); Debian's when there is none.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
