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
  sqlite3
  fonts-dejavu-core
  locales
  poppler-utils
  libxlsxwriter-dev
  python3-openpyxl
  libxcb1-dev
  libxcb-ewmh-dev
  xvfb
  libpugixml-dev
  libxml2-utils
  7zip
  libcurl4-openssl-dev
  qt6-serialport-dev
  openssl
  python3-pyftpdlib
  python3-openssl
  libgctp-dev
  libproj-dev
  libgeos-dev
  gdal-bin
  libgdal-dev
  libshp-dev
  shapelib
  unixodbc-dev
  libsqliteodbc
  odbc-postgresql
  postgresql
  odbc-mdbtools
  libzip-dev
  zlib1g-dev
  libisal-dev
  libtsan2
)

# One query for all packages: a package that is installed prints its name;
# one that is unknown or removed prints nothing (or another status).
declare -A installed=()
while read -r name status; do
  [ "$status" = "installed" ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "install-deps: not root and no sudo; please install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locale tests need a locale that writes decimal commas; without one
# they are skipped, so a machine where it cannot be made still builds.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if [ "$(id -u)" -eq 0 ] || [ -n "$SUDO" ]; then
    echo "install-deps: generating the de_DE.UTF-8 locale"
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  else
    echo "install-deps: de_DE.UTF-8 is missing and cannot be generated here; the locale tests will be skipped" >&2
  fi
fi
