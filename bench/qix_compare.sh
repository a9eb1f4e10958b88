#!/usr/bin/env bash
# Measures the saver beside XScreenSaver's qix hack drawing the same picture
# (three 1-pixel solid lines, each trailing the same number of copies), both
# running at once, each on a fresh Xvfb display of its own, and prints the
# medians of the runs and their ratios.
#
#   bench/qix_compare.sh [BUILD_DIR] [SECONDS] [RUNS]
#
# BUILD_DIR holds zorvane and bench/first_line_probe.so (default build),
# SECONDS is the length of a run (default 8), RUNS the runs of each case
# (default 3). The cases: trails of 40 at 1920x1080, 3840x2160 and
# 7680x4320, and trails of 1 and 10 at 1920x1080. In every run four
# programs run at once, each on its own server:
#   qix       qix --root --count 3 --segments TRAIL --delay 25000 ...
#   zorvane   zorvane /s, ClearScreen=1, Sound=0
#   desktop   the same with ClearScreen=0 (the lines over the desktop)
#   sound     the same as zorvane with Sound=1, on ALSA's null device
# and each is measured the same way:
#   CPU       the time on a CPU of the program (its whole life, the start
#             included) plus that of its X server from just before the
#             program's exec to the end of the run, from the scheduler's
#             count in /proc (schedstat; utime + stime where it has none);
#   server    the X server's resident memory at the end of the run minus
#             just before the exec: what the program left in it;
#   RSS, PSS  the program's peak resident set (VmHWM) and its proportional
#             set (smaps_rollup), at the end of the run;
#   start     from the exec (bash's clock, just before it) to the first
#             XDrawLine, XDrawLines or XDrawSegments call, which a
#             preloaded probe notes (the same probe in every program).
# SAVER_ARGS is the saver's command line (default "/s").
set -euo pipefail

build=${1:-build}
seconds=${2:-8}
runs=${3:-3}
saver_args=${SAVER_ARGS:-/s}

exe=$(realpath "$build/zorvane")
probe=$(realpath "$build/bench/first_line_probe.so")
# shellcheck source=bench/measure.sh
source "$(dirname "$0")/measure.sh"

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
command -v Xvfb >/dev/null || install_package xvfb

# Each saver variant has a Windows directory of its own; the sound one an
# ALSA configuration (in its HOME) whose default device is the null one.
settings() { # name trail clear sound
    mkdir -p "$work/$1/home"
    printf '[ScreenSaver.Quivera]\nLine1=%s\nLine2=%s\nLine3=%s\nClearScreen=%s\nSound=%s\n' \
        "$2" "$2" "$2" "$3" "$4" >"$work/$1/control.ini"
    printf 'pcm.!default { type null }\n' >"$work/$1/home/.asoundrc"
}

rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
pss_kib() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }

# Starts Xvfb on the first free display of :150-:189; echoes "pid display".
start_xvfb() {
    local size=$1 n ready pid waited
    for n in $(seq 150 189); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        ready="$work/displayfd.$n"
        : >"$ready"
        Xvfb ":$n" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
            3>"$ready" >/dev/null 2>&1 &
        pid=$!
        waited=0
        # It writes its display number once it listens, or ends.
        while [ ! -s "$ready" ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt 1000 ]; do
            sleep 0.01
            waited=$((waited + 1))
        done
        if [ -s "$ready" ]; then
            echo "$pid :$n"
            return
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "no free display between :150 and :189" >&2
    exit 1
}

# Starts one program on its own server; notes what is needed to measure it
# in $work/$name.run: program pid, server pid, server CPU and memory before.
launch() { # name trail size
    local name=$1 trail=$2 size=$3 xvfb display
    read -r xvfb display < <(start_xvfb "$size")
    children+=("$xvfb")
    local x_cpu x_rss
    x_cpu=$(cpu_seconds "$xvfb")
    x_rss=$(rss_kib "$xvfb")
    rm -f "$work/$name.first" "$work/$name.exec"
    if [ "$name" = qix ]; then
        DISPLAY=$display FIRST_LINE_FILE="$work/$name.first" LD_PRELOAD="$probe" \
            bash -c 'echo "$EPOCHREALTIME" >"$0"; exec "$@"' "$work/$name.exec" \
            "$qix" --root --count 3 --segments "$trail" --delay 25000 --hollow \
            --non-transparent --linear --no-xor --poly 2 --size 0 >/dev/null 2>&1 &
    else
        # shellcheck disable=SC2086 # the saver's arguments are words
        env -u WIN16_SCREEN -u WIN16_SCRIPT -u WIN16_FAIL -u WIN16_TRACE -u XSCREENSAVER_WINDOW \
            DISPLAY="$display" WIN16_WINDIR="$work/$name" XDG_RUNTIME_DIR="$work/$name" \
            HOME="$work/$name/home" FIRST_LINE_FILE="$work/$name.first" LD_PRELOAD="$probe" \
            bash -c 'echo "$EPOCHREALTIME" >"$0"; exec "$@"' "$work/$name.exec" \
            "$exe" $saver_args >/dev/null 2>&1 &
    fi
    local pid=$!
    children+=("$pid")
    echo "$pid $xvfb $x_cpu $x_rss" >"$work/$name.run"
}

# Measures a launched program at the end of its run, and ends it and its
# server; echoes "cpu server_kib peak_kib pss_kib start_ms".
finish() { # name
    local pid xvfb x_cpu x_rss
    read -r pid xvfb x_cpu x_rss <"$work/$1.run"
    local cpu x_now rss_now peak pss start
    cpu=$(cpu_seconds "$pid")
    x_now=$(cpu_seconds "$xvfb")
    rss_now=$(rss_kib "$xvfb")
    peak=$(peak_kib "$pid")
    pss=$(pss_kib "$pid")
    start=nan
    if [ -s "$work/$1.first" ] && [ -s "$work/$1.exec" ]; then
        start=$(awk -v a="$(cat "$work/$1.exec")" -v b="$(cat "$work/$1.first")" \
            'BEGIN { printf "%.1f", (b - a) * 1000 }')
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    awk -v c="$cpu" -v x="$x_now" -v x0="$x_cpu" -v r="$rss_now" -v r0="$x_rss" -v p="$peak" \
        -v s="$pss" -v t="$start" 'BEGIN { printf "%.4f %d %d %d %s\n", c + x - x0, r - r0, p, s, t }'
}

programs=(qix zorvane desktop sound)
cases=("40 1920x1080" "40 3840x2160" "40 7680x4320" "1 1920x1080" "10 1920x1080")
declare -A result
echo "runs of $seconds s, $runs of each case, four programs at once; zorvane $saver_args" >&2
for c in "${cases[@]}"; do
    read -r trail size <<<"$c"
    settings zorvane "$trail" 1 0
    settings desktop "$trail" 0 0
    settings sound "$trail" 1 1
    declare -A values=()
    for run in $(seq "$runs"); do
        for program in "${programs[@]}"; do
            launch "$program" "$trail" "$size"
        done
        sleep "$seconds"
        for program in "${programs[@]}"; do
            read -r cpu server peak pss start < <(finish "$program")
            printf '%-8s %-10s trail %-2s run %d: CPU %7.4f s, server %+8d KiB, peak %6d KiB, PSS %6d KiB, start %s ms\n' \
                "$program" "$size" "$trail" "$run" "$cpu" "$server" "$peak" "$pss" "$start" >&2
            values[$program,cpu]+=" $cpu"
            values[$program,server]+=" $server"
            values[$program,peak]+=" $peak"
            values[$program,pss]+=" $pss"
            values[$program,start]+=" $start"
        done
        children=()
    done
    for program in "${programs[@]}"; do
        for figure in cpu server peak pss start; do
            # shellcheck disable=SC2086 # the values are words
            result[$c,$program,$figure]=$(median ${values[$program,$figure]})
        done
    done
    unset values
done

# The tables, in Markdown: each figure of the saver with its ratio to qix's.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo
echo "| case | CPU qix | CPU zorvane (ratio) | ClearScreen=0 (ratio) | Sound=1, null device (ratio) |"
echo "|---|---|---|---|---|"
for c in "${cases[@]}"; do
    read -r trail size <<<"$c"
    q=${result[$c,qix,cpu]}
    line="| $size, trail $trail | $(printf '%.3f s' "$q") |"
    for program in zorvane desktop sound; do
        v=${result[$c,$program,cpu]}
        line+=" $(printf '%.3f s' "$v") ($(ratio "$v" "$q")) |"
    done
    echo "$line"
done
echo
echo "| case | server memory left: qix / zorvane / ClearScreen=0 | peak RSS: qix / zorvane (ratio) | PSS: qix / zorvane (ratio) | exec to first line: qix / zorvane (ratio) |"
echo "|---|---|---|---|---|"
for c in "${cases[@]}"; do
    read -r trail size <<<"$c"
    kib() { printf '%d KiB' "${result[$c,$1,$2]}"; }
    mib() { awk -v k="${result[$c,$1,$2]}" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
    echo "| $size, trail $trail | $(kib qix server) / $(kib zorvane server) / $(kib desktop server)" \
        "| $(mib qix peak) / $(mib zorvane peak) ($(ratio "${result[$c,zorvane,peak]}" "${result[$c,qix,peak]}"))" \
        "| $(mib qix pss) / $(mib zorvane pss) ($(ratio "${result[$c,zorvane,pss]}" "${result[$c,qix,pss]}"))" \
        "| ${result[$c,qix,start]} / ${result[$c,zorvane,start]} ms ($(ratio "${result[$c,zorvane,start]}" "${result[$c,qix,start]}")) |"
done
