#!/usr/bin/env bash
# make run's build: only the targets named, its output kept in a log and
# shown only when the build fails. A build that takes more than a moment
# says so first.
set -uo pipefail
build=$1
jobs=$2
shift 2
log=$build/build.log

cmake --build "$build" -j "$jobs" --target "$@" >"$log" 2>&1 &
builder=$!
for _ in $(seq 20); do
  kill -0 "$builder" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$builder" 2>/dev/null; then
  echo "building $* (the log is $log)..."
fi
if ! wait "$builder"; then
  # The compiler's messages, without the progress lines around them.
  grep -v -E '^\[ *[0-9]+%\]|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory' "$log" >&2
  echo "the build failed; the whole log is $log" >&2
  exit 1
fi
