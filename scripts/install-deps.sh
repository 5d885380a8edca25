#!/usr/bin/env bash
# Installs every Debian package that building and testing Quorvel needs.
# Only missing packages are installed, so a machine that has them pays nothing.
set -euo pipefail

PACKAGES=(
  cmake
  ninja-build
  g++
  make
  pkg-config
  ccache
  qt6-base-dev
  libgl-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libsqlite3-0
  fonts-dejavu-core
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: not root and no sudo; please install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
