#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# and nothing when they are all present. When another apt or dpkg run holds
# the package lock (unattended upgrades do, on a fresh machine), it waits
# for it, up to ten minutes.
set -euo pipefail

packages=(
  # building
  cmake g++ make pkg-config
  libgtest-dev libbenchmark-dev
  binutils-mingw-w64-x86-64 # windres, for the resource script
  g++-mingw-w64-x86-64 # the Windows screen saver (make windows)
  libsdl2-dev libsdl2-ttf-dev libasound2-dev libfontconfig-dev libpng-dev
  libx11-dev libx11-xcb-dev libxcb1-dev libxrandr-dev libxext-dev libxfixes-dev
  libwayland-dev wayland-protocols libxkbcommon-dev # the Wayland host; wayland-scanner
  dpkg-dev # dpkg-buildflags and dpkg-shlibdeps: every build's flags and make package
  lintian   # what the package test asks of make package's packages
  # running: the dialogs' font
  fonts-liberation
  # testing on an X display of the tests' own, with a window manager, the
  # xscreensaver daemon and xsecurelock, and xlogo (x11-apps) as another
  # client beside the saver
  xvfb openbox wmctrl x11-utils xdotool xscreensaver xsecurelock x11-apps
  # another client that attacks the saver's window (python3-xlib), under
  # openbox and the tiling i3, and a screen that grows while it runs: a
  # resizable Xephyr, resized by xrandr
  python3-xlib i3-wm xserver-xephyr x11-xserver-utils
  # testing on a Wayland desktop: sway's headless backend, its background,
  # screenshots (grim) and keys (wtype); the keymaps the keyboard tests load
  sway swaybg grim wtype xkb-data
  # testing the Windows screen saver under Wine
  wine wine64
)

lock_wait=600 # seconds

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

# apt-get install waits for the lock by itself; update does not, so it is
# tried again while the only trouble is the lock.
waited=0
until errors=$("${sudo[@]}" apt-get update -qq 2>&1 >/dev/null); do
  if ! grep -q "Could not get lock" <<<"$errors" || [ "$waited" -ge "$lock_wait" ]; then
    echo "$errors" >&2
    exit 1
  fi
  [ "$waited" -eq 0 ] && echo "waiting for another package manager to finish..."
  sleep 5
  waited=$((waited + 5))
done
if [ -n "$errors" ]; then echo "$errors" >&2; fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout="$lock_wait" "${missing[@]}"
