#!/usr/bin/env bash
# The Windows tests' set-up, runs and clean-up: a fresh Wine prefix in a
# temporary folder and an Xvfb display of its own, both kept in STATE (a
# folder of the build tree) from the set-up to the clean-up, and each
# scenario of the probe run under Wine there.
#
#   wine_tests.sh setup STATE
#   wine_tests.sh scenario STATE PROBE.EXE ZORVANE.SCR NAME
#   wine_tests.sh cleanup STATE
set -euo pipefail

command=$1
state=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A Windows path of a Linux one, on Wine's drive Z:.
windows_path() {
  local path
  path=$(realpath "$1")
  echo "Z:${path//\//\\}"
}

# Seconds since $1 (from now_ns), to a tenth.
elapsed() {
  local ms=$((($(date +%s%N) - $1) / 1000000))
  printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}

load_state() {
  WINEPREFIX=$(cat "$state/prefix")
  DISPLAY=:$(cat "$state/display")
  export WINEPREFIX DISPLAY
}

case $command in
setup)
  start=$(date +%s%N)
  if [ -d "$state" ]; then bash "$0" cleanup "$state" || true; fi
  mkdir -p "$state"
  mktemp -d /tmp/quivera-wine.XXXXXX >"$state/prefix"
  # Xvfb says its display on fd 3 once it is ready; it outlives this script.
  : >"$state/display"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" \
    </dev/null >/dev/null 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 100); do [ -s "$state/display" ] && break; sleep 0.1; done
  [ -s "$state/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  load_state
  timeout 120 wineboot -i </dev/null >/dev/null 2>&1
  timeout 30 wineserver -w
  echo "a fresh Wine prefix and display in $(elapsed "$start") s"
  ;;
scenario)
  probe=$3
  scr=$4
  name=$5
  load_state
  start=$(date +%s%N)
  status=0
  # What the probe prints is kept in STATE/NAME.txt too, for tests that read it.
  (cd "$(dirname "$scr")" && timeout 120 wine "$probe" "$name" "$(windows_path "$scr")") \
    >"$state/$name.txt" || status=$?
  cat "$state/$name.txt"
  echo "$name under Wine in $(elapsed "$start") s"
  exit $status
  ;;
cleanup)
  if [ -s "$state/prefix" ]; then
    prefix=$(cat "$state/prefix")
    WINEPREFIX=$prefix timeout 30 wineserver -k 2>/dev/null || true
    case $prefix in /tmp/quivera-wine.*) rm -rf "$prefix" ;; esac
  fi
  if [ -s "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
  rm -rf "$state"
  ;;
*)
  echo "usage: $0 setup|scenario|cleanup STATE ..." >&2
  exit 2
  ;;
esac
