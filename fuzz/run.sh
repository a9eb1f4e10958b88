#!/usr/bin/env bash
# Builds the fuzzers with clang (ASan, UBSan) in BUILD and runs each for
# SECONDS on its committed corpus. New inputs go to BUILD/fuzz-corpus/NAME,
# findings to BUILD/fuzz-findings/NAME-*; copy the ones worth keeping into
# fuzz/corpus/NAME, where `make test` replays them.
set -euo pipefail

build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# clang and its fuzzer runtime, when missing (apt-get as root, sudo otherwise).
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVANE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers

status=0
for harness in "$source_dir"/fuzz/*_fuzz.cpp; do
  name=$(basename "$harness" _fuzz.cpp)
  work="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings"
  mkdir -p "$work" "$findings"
  echo "fuzz_$name: $seconds s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$work" "$source_dir/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz_$name found a fault: see $build/fuzz-$name.log and $findings/" >&2
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/fuzz-$name.log" | tail -1 || true
done
exit $status
