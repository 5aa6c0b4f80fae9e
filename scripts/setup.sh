#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12; installs nothing that is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
  fonts-liberation
  xvfb xauth x11-utils xdotool imagemagick poppler-utils python3
  desktop-file-utils appstream binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 file
  qt6-translations-l10n
  fp-compiler
  libgmp-dev libfontconfig-dev
  dbus dbus-x11 at-spi2-core python3-pyatspi
  debootstrap
  bindfs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  # Waits for another apt or dpkg run to finish instead of failing on its lock.
  apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
