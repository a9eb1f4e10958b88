#!/usr/bin/env bash
# The cost of X beside Wayland: the same saver run (zorvane /s, three lines
# of 40) on a fresh Xvfb display and on a fresh sway on its headless
# backend (drawn by pixman, as on a machine without a GPU), runs interleaved
# (X, Wayland, X, ...), and the medians: CPU seconds of the program and of
# its display server (the X server, the compositor) over a run, what the
# server costs with no client at all (measured before the program starts,
# scaled to the run), and the program's peak memory. CPU is the scheduler's
# own count (/proc/PID/task/*/schedstat, in nanoseconds; utime + stime, in
# clock ticks, on a kernel without it).
#
#   bench/wayland_compare.sh [BUILD_DIR] [SECONDS] [RUNS] [WIDTHxHEIGHT]
#
# BUILD_DIR holds zorvane (default build), SECONDS is the length of a run
# (default 20), RUNS the runs on each (default 3), the screen 1920x1080 by
# default. The compositor runs as a plain user, as a desktop's does: the
# caller, or quivera-test (made when missing) when the caller is root.
set -euo pipefail

build=${1:-build}
seconds=${2:-20}
runs=${3:-3}
size=${4:-1920x1080}

exe=$(realpath "$build/zorvane")
# shellcheck source=bench/measure.sh
source "$(dirname "$0")/measure.sh"
chmod 755 "$work"

for tool in Xvfb sway; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (tools/deps.sh installs it)" >&2; exit 1; }
done

if [ "$(id -u)" -eq 0 ]; then
    getent passwd quivera-test >/dev/null || useradd --create-home --shell /bin/sh quivera-test
    as_user=(setpriv --reuid="$(id -u quivera-test)" --regid="$(id -g quivera-test)" --init-groups)
    owner=quivera-test
else
    as_user=()
    owner=$(id -un)
fi

windir="$work/windir"
mkdir -p "$windir"
printf '[ScreenSaver.Quivera]\nLine1=40\nLine2=40\nLine3=40\nSound=0\n' >"$windir/control.ini"
chown -R "$owner" "$windir"

stop() { # pid: ends it, and forgets it
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() other
    for other in "${children[@]}"; do
        [ "$other" = "$1" ] || kept+=("$other")
    done
    children=("${kept[@]}")
}
wait_for() { # file: up to 10 s for it to appear
    local waited=0
    while [ ! -e "$1" ] && [ $waited -lt 1000 ]; do sleep 0.01; waited=$((waited + 1)); done
    [ -e "$1" ]
}

# Starts the server; sets server (its pid) and env (the saver's environment).
start_x() {
    local n
    for n in $(seq 150 189); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        server=$!
        children+=("$server")
        if wait_for "/tmp/.X11-unix/X$n"; then
            env=(DISPLAY=":$n" XDG_RUNTIME_DIR="$windir")
            return
        fi
        stop "$server"
    done
    echo "no free display between :150 and :189" >&2
    exit 1
}

start_wayland() {
    local runtime="$work/runtime"
    rm -rf "$runtime"
    mkdir -m 0700 "$runtime"
    printf 'xwayland disable\noutput HEADLESS-1 resolution %s\n' "$size" >"$runtime/sway.conf"
    chown -R "$owner" "$runtime"
    # Its own process, not a shell's: its CPU is counted below.
    "${as_user[@]}" env -i HOME="$runtime" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$runtime/sway.conf" >/dev/null 2>&1 &
    server=$!
    children+=("$server")
    wait_for "$runtime/wayland-1" || { echo "sway did not start" >&2; exit 1; }
    sleep 0.5 # its output, before a client asks for it
    env=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1)
}

measure() { # x11|wayland: sets run_cpu, run_server_cpu, run_idle_cpu, run_peak
    local s0 alone
    if [ "$1" = x11 ]; then start_x; else start_wayland; fi
    # The server alone, once it has settled after its start, for part of a
    # run's length.
    sleep 1
    alone=$((seconds < 5 ? seconds : 5))
    s0=$(cpu_seconds "$server")
    sleep "$alone"
    run_idle_cpu=$(awk -v a="$(cpu_seconds "$server")" -v b="$s0" -v i="$alone" -v s="$seconds" \
        'BEGIN { print (a - b) * s / i }')
    s0=$(cpu_seconds "$server")
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$windir" "${env[@]}" WIN16_WINDIR="$windir" \
        SDL_AUDIODRIVER=dummy "$exe" /s >/dev/null 2>&1 &
    pid=$!
    children+=("$pid")
    sleep "$seconds"
    run_cpu=$(cpu_seconds "$pid")
    run_server_cpu=$(awk -v a="$(cpu_seconds "$server")" -v b="$s0" 'BEGIN { print a - b }')
    run_peak=$(peak_kib "$pid")
    stop "$pid"
    stop "$server"
}

echo "runs of $seconds s at $size, $runs on each" >&2
declare -A cpu=() server=() idle=() peak=()
for display in x11 wayland; do cpu[$display]=""; server[$display]=""; idle[$display]=""; peak[$display]=""; done
for run in $(seq "$runs"); do
    for display in x11 wayland; do
        measure "$display"
        printf '%-8s run %d: program %6.3f s, server %6.3f s (idle %6.3f s), peak %7d KiB\n' \
            "$display" "$run" "$run_cpu" "$run_server_cpu" "$run_idle_cpu" "$run_peak" >&2
        cpu[$display]+=" $run_cpu"; server[$display]+=" $run_server_cpu"
        idle[$display]+=" $run_idle_cpu"; peak[$display]+=" $run_peak"
    done
done

declare -A m_cpu=() m_server=() m_idle=() m_peak=()
for display in x11 wayland; do
    # shellcheck disable=SC2086 # the lists are words
    m_cpu[$display]=$(median ${cpu[$display]})
    # shellcheck disable=SC2086
    m_server[$display]=$(median ${server[$display]})
    # shellcheck disable=SC2086
    m_idle[$display]=$(median ${idle[$display]})
    # shellcheck disable=SC2086
    m_peak[$display]=$(median ${peak[$display]})
done
total() { awk -v a="${m_cpu[$1]}" -v b="${m_server[$1]}" 'BEGIN { print a + b }'; }
x_total=$(total x11)
w_total=$(total wayland)

echo
echo "| $size, $seconds s | on X (Xvfb) | on Wayland (sway, pixman) |"
echo "|---|---|---|"
printf '| program CPU | %.2f s | %.2f s |\n' "${m_cpu[x11]}" "${m_cpu[wayland]}"
printf '| server CPU (X server, compositor) | %.2f s | %.2f s |\n' "${m_server[x11]}" "${m_server[wayland]}"
printf '| of which the server alone, with no client | %.2f s | %.2f s |\n' "${m_idle[x11]}" "${m_idle[wayland]}"
printf '| total | %.2f s | %.2f s (%.1fx X) |\n' "$x_total" "$w_total" \
    "$(awk -v w="$w_total" -v x="$x_total" 'BEGIN { print (x > 0 ? w / x : 0) }')"
# Per tick of 25 ms: the program, and what it adds to its server.
per_tick() { awk -v v="$1" -v s="$seconds" 'BEGIN { printf "%.0f", v * 1e6 / (s * 40) }'; }
printf '| per tick: program / what it adds to the server | %s / %s µs | %s / %s µs |\n' \
    "$(per_tick "${m_cpu[x11]}")" "$(per_tick "$(awk -v a="${m_server[x11]}" -v b="${m_idle[x11]}" 'BEGIN { print a - b }')")" \
    "$(per_tick "${m_cpu[wayland]}")" "$(per_tick "$(awk -v a="${m_server[wayland]}" -v b="${m_idle[wayland]}" 'BEGIN { print a - b }')")"
printf '| program peak RSS | %.1f MiB | %.1f MiB |\n' \
    "$(awk -v k="${m_peak[x11]}" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="${m_peak[wayland]}" 'BEGIN { print k / 1024 }')"
