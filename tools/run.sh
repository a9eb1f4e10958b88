#!/usr/bin/env bash
# make run: starts the program with the saver's command line and ends with
# its exit status, except that setup's 1, which a screen saver ends setup
# with by design, is no failure. Setup is any command line but a run
# command (/s, -s or s) that the start-up code has not taken for hack mode.
set -uo pipefail
program=$1
shift

"$program" "$@"
status=$?

setup=1
[ -n "${XSCREENSAVER_WINDOW:-}" ] && setup=0
saver_line=()
while [ $# -gt 0 ]; do
  case "$1" in
    --root | -root) setup=0 ;;
    --window-id | -window-id) setup=0; shift ;;
    *) saver_line+=("$1") ;;
  esac
  [ $# -gt 0 ] && shift
done
case "${saver_line[*]:-}" in
  [/-][sS] | [sS]) setup=0 ;;
esac

if [ "$setup" -eq 1 ] && [ "$status" -eq 1 ]; then
  exit 0
fi
exit "$status"
