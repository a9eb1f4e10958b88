#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# and nothing when they are all present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libbenchmark-dev
  binutils-mingw-w64-x86-64
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev fonts-liberation
  xvfb xdotool x11-apps imagemagick sox
  openbox wmctrl x11-utils xscreensaver libx11-dev libxrandr-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
