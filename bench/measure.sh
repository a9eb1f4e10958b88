# What the side-by-side benchmarks share; sourced by them, after `set -euo
# pipefail`. Sets work (a scratch folder, removed at the end) and children
# (the pids that the end stops: add what you start).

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

cpu_seconds() { # pid: time on a CPU of all its threads, in seconds
    # The scheduler's own count, in nanoseconds; utime + stime, in clock
    # ticks, where the kernel keeps no such count.
    if [ -r "/proc/$1/schedstat" ]; then
        cat "/proc/$1"/task/*/schedstat | awk '{ n += $1 } END { print n / 1e9 }'
    else
        awk -v t="$tick" '{ print ($14 + $15) / t }' "/proc/$1/stat"
    fi
}
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

median() { # values...
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
