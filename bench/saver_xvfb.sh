#!/usr/bin/env bash
# Measures the running saver on an Xvfb display: CPU seconds of zorvane and
# of the X server over a run, zorvane's peak memory, and the ticks per second
# it achieved (counted from a second, traced run).
#
#   bench/saver_xvfb.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT ...]
set -euo pipefail

build=${1:-build}
seconds=${2:-20}
shift 2 2>/dev/null || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
exe=$(realpath "$build/zorvane")
tick=$(getconf CLK_TCK)

cpu_seconds() { # utime + stime of a process, in seconds
    awk -v t="$tick" '{ printf "%.2f", ($14 + $15) / t }' "/proc/$1/stat"
}

run_saver() { # display windir trace -> prints "zorvane_cpu xvfb_cpu peak_kib"
    local display=$1 windir=$2 trace=$3 xvfb_pid=$4
    local x0 pid
    x0=$(cpu_seconds "$xvfb_pid")
    DISPLAY=$display WIN16_HOST=sdl WIN16_WINDIR=$windir WIN16_TRACE=$trace \
        XDG_RUNTIME_DIR=$windir SDL_AUDIODRIVER=dummy "$exe" /s &
    pid=$!
    sleep "$seconds"
    local z x peak
    z=$(cpu_seconds "$pid")
    x=$(awk -v a="$(cpu_seconds "$xvfb_pid")" -v b="$x0" 'BEGIN { printf "%.2f", a - b }')
    peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$z $x $peak"
}

printf '%-10s %12s %12s %14s %10s\n' size "zorvane cpu" "Xvfb cpu" "peak memory" "ticks/s"
for size in "${sizes[@]}"; do
    work=$(mktemp -d)
    printf '[ScreenSaver.Quivera]\nLine1=40\nLine2=40\nLine3=40\n' > "$work/control.ini"
    Xvfb :97 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    read -r zcpu xcpu peak < <(run_saver :97 "$work" "" "$xvfb")
    read -r _ _ _ < <(run_saver :97 "$work" "$work/trace.txt" "$xvfb")
    ticks=$(grep -c '^GetDC(' "$work/trace.txt" || true)
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
    printf '%-10s %11ss %11ss %11s KiB %10s\n' "$size" "$zcpu" "$xcpu" "$peak" \
        "$(awk -v n="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", n / s }')"
done
