#!/usr/bin/env bash
# Measures the saver beside XScreenSaver's qix hack drawing the same picture
# (three lines of 40, 1-pixel, solid), each on a fresh Xvfb display of its
# own, runs interleaved (qix, zorvane, qix, zorvane, ...), and prints the
# medians: CPU seconds of the program and of its X server over a run, the
# program's peak memory, and its ticks per second.
#
#   bench/qix_compare.sh [BUILD_DIR] [SECONDS] [RUNS] [WIDTHxHEIGHT ...]
#
# BUILD_DIR holds zorvane (default build), SECONDS is the length of a run
# (default 20), RUNS the runs of each program on each screen (default 3);
# the screens default to 1920x1080 and 3840x2160.
# SAVER_ARGS is the saver's command line (default "/s"; "--root" draws into
# the root as qix does); WIN16_HOST, when set, chooses the saver's host.
#
# Ticks are counted in one more run of each, traced, from its third second
# on, so that the start-up stays out: the saver's trace has one GetDC per
# tick; qix, run under strace, sleeps once per frame in pselect6.
set -euo pipefail

build=${1:-build}
seconds=${2:-20}
runs=${3:-3}
shift 3 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
saver_args=${SAVER_ARGS:-/s}
steady_from=2 # seconds of start-up left out of the tick rate

exe=$(realpath "$build/zorvane")
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
children=()

cleanup() {
    local pid
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

install_package() { # package: installs it with apt-get, as root or through sudo
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    local install=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get
        -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$1")
    echo "installing $1" >&2
    "${install[@]}" >/dev/null || {
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
        "${install[@]}" >/dev/null
    }
}

find_qix() {
    local dir
    for dir in /usr/libexec/xscreensaver /usr/lib/xscreensaver; do
        [ -x "$dir/qix" ] && { echo "$dir/qix"; return; }
    done
}

qix=$(find_qix)
[ -n "$qix" ] || { install_package xscreensaver-data-extra; qix=$(find_qix); }
[ -n "$qix" ] || { echo "qix is not installed and could not be" >&2; exit 1; }
command -v strace >/dev/null || install_package strace
command -v Xvfb >/dev/null || install_package xvfb

qix_args=(--root --count 3 --segments 40 --delay 25000 --hollow --non-transparent --linear
    --no-xor --poly 2 --size 0)

windir="$work/windir"
mkdir -p "$windir"
printf '[ScreenSaver.Quivera]\nLine1=40\nLine2=40\nLine3=40\nSound=0\n' >"$windir/control.ini"

cpu_seconds() { # pid: utime + stime, in seconds
    awk -v t="$tick" '{ print ($14 + $15) / t }' "/proc/$1/stat"
}

peak_kib() { # pid: the peak resident set
    awk '/^VmHWM/ { print $2 }' "/proc/$1/status"
}

# Starts Xvfb on the first free display of :150-:189; sets xvfb and display.
start_xvfb() {
    local size=$1 n
    for n in $(seq 150 189); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        local ready="$work/displayfd"
        : >"$ready"
        Xvfb ":$n" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
            3>"$ready" >/dev/null 2>&1 &
        xvfb=$!
        children+=("$xvfb")
        local waited=0
        # It writes its display number once it listens, or ends.
        while [ ! -s "$ready" ] && kill -0 "$xvfb" 2>/dev/null && [ $waited -lt 1000 ]; do
            sleep 0.01
            waited=$((waited + 1))
        done
        if [ -s "$ready" ]; then
            display=":$n"
            return
        fi
        stop "$xvfb"
    done
    echo "no free display between :150 and :189" >&2
    exit 1
}

stop() { # pid: ends it, and forgets it
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() other
    for other in "${children[@]}"; do
        [ "$other" = "$1" ] || kept+=("$other")
    done
    children=("${kept[@]}")
}

stop_program() { # pid: a traced qix is ended itself, then its strace
    local tracee
    tracee=$(pgrep -P "$1" || true)
    [ -z "$tracee" ] || kill "$tracee" 2>/dev/null || true
    stop "$1"
}

launch() { # program trace: starts it on $display; sets pid
    local program=$1 trace=$2
    if [ "$program" = qix ]; then
        if [ -n "$trace" ]; then
            DISPLAY=$display strace -qq -e trace=pselect6 -o "$trace" "$qix" "${qix_args[@]}" &
        else
            DISPLAY=$display "$qix" "${qix_args[@]}" &
        fi
    else
        # shellcheck disable=SC2086 # the saver's arguments are words
        env -u WIN16_SCREEN -u WIN16_SCRIPT -u WIN16_FAIL -u XSCREENSAVER_WINDOW \
            DISPLAY="$display" WIN16_WINDIR="$windir" XDG_RUNTIME_DIR="$windir" \
            WIN16_TRACE="$trace" SDL_AUDIODRIVER=dummy "$exe" $saver_args >/dev/null 2>&1 &
    fi
    pid=$!
    children+=("$pid")
}

ticks_so_far() { # program trace: frames or ticks recorded in the trace
    if [ "$1" = qix ]; then
        grep -c '^pselect6(0, NULL, NULL, NULL, {' "$2" || true
    else
        grep -c '^GetDC(' "$2" || true
    fi
}

measure() { # program size: sets run_cpu, run_xvfb_cpu and run_peak
    local program=$1 size=$2 x0
    start_xvfb "$size"
    x0=$(cpu_seconds "$xvfb")
    launch "$program" ""
    sleep "$seconds"
    run_cpu=$(cpu_seconds "$pid")
    run_xvfb_cpu=$(awk -v a="$(cpu_seconds "$xvfb")" -v b="$x0" 'BEGIN { print a - b }')
    run_peak=$(peak_kib "$pid")
    stop_program "$pid"
    stop "$xvfb"
}

tick_rate() { # program size: sets run_rate, the ticks per second from the third second on
    local program=$1 size=$2 trace="$work/trace.txt"
    : >"$trace"
    start_xvfb "$size"
    launch "$program" "$trace"
    sleep "$steady_from"
    local n0 n1
    n0=$(ticks_so_far "$program" "$trace")
    sleep "$((seconds - steady_from))"
    n1=$(ticks_so_far "$program" "$trace")
    stop_program "$pid"
    stop "$xvfb"
    run_rate=$(awk -v a="$n0" -v b="$n1" -v s="$((seconds - steady_from))" \
        'BEGIN { print (b - a) / s }')
}

median() { # values...
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A cpu xcpu peak rate
echo "runs of $seconds s, $runs of each; zorvane $saver_args${WIN16_HOST:+ (WIN16_HOST=$WIN16_HOST)}" >&2
for size in "${sizes[@]}"; do
    declare -a p_qix=() x_qix=() m_qix=() p_zor=() x_zor=() m_zor=()
    for run in $(seq "$runs"); do
        for program in qix zorvane; do
            measure "$program" "$size"
            printf '%-8s %-10s run %d: program %5.2f s, Xvfb %5.2f s, peak %7d KiB\n' \
                "$program" "$size" "$run" "$run_cpu" "$run_xvfb_cpu" "$run_peak" >&2
            if [ "$program" = qix ]; then
                p_qix+=("$run_cpu"); x_qix+=("$run_xvfb_cpu"); m_qix+=("$run_peak")
            else
                p_zor+=("$run_cpu"); x_zor+=("$run_xvfb_cpu"); m_zor+=("$run_peak")
            fi
        done
    done
    cpu[qix,$size]=$(median "${p_qix[@]}"); xcpu[qix,$size]=$(median "${x_qix[@]}")
    peak[qix,$size]=$(median "${m_qix[@]}")
    cpu[zorvane,$size]=$(median "${p_zor[@]}"); xcpu[zorvane,$size]=$(median "${x_zor[@]}")
    peak[zorvane,$size]=$(median "${m_zor[@]}")
    for program in qix zorvane; do
        tick_rate "$program" "$size"
        rate[$program,$size]=$run_rate
        printf '%-8s %-10s traced: %.1f ticks/s\n' "$program" "$size" "$run_rate" >&2
    done
done

# The table, in Markdown.
header="| |"
rule="|---|"
for size in "${sizes[@]}"; do
    header+=" qix $size | zorvane $size |"
    rule+="---|---|"
done
echo
echo "$header"
echo "$rule"
row() { # label format key...
    local label=$1 line
    line="| $label |"
    for size in "${sizes[@]}"; do
        line+=" $($2 qix "$size") | $($2 zorvane "$size") |"
    done
    echo "$line"
}
program_cpu() { printf '%.2f s' "${cpu[$1,$2]}"; }
server_cpu() { printf '%.2f s' "${xcpu[$1,$2]}"; }
total_cpu() {
    local t q
    t=$(awk -v a="${cpu[$1,$2]}" -v b="${xcpu[$1,$2]}" 'BEGIN { print a + b }')
    q=$(awk -v a="${cpu[qix,$2]}" -v b="${xcpu[qix,$2]}" 'BEGIN { print a + b }')
    if [ "$1" = qix ]; then
        printf '%.2f s' "$t"
    else
        printf '%.2f s (%.1fx qix)' "$t" "$(awk -v t="$t" -v q="$q" 'BEGIN { print (q > 0 ? t / q : 0) }')"
    fi
}
peak_memory() { printf '%.1f MiB' "$(awk -v k="${peak[$1,$2]}" 'BEGIN { print k / 1024 }')"; }
ticks() { printf '%.1f' "${rate[$1,$2]}"; }
row "program CPU" program_cpu
row "X server CPU" server_cpu
row "total" total_cpu
row "peak RSS" peak_memory
row "ticks/s" ticks
