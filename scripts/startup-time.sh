#!/usr/bin/env bash
# The time from the program's start to its first presented frame on the synthetic folder: the demo
# build run off-screen RUNS times (10 unless given) after one run that warms the page cache, the
# median printed beside the limit and the load average. Each run logs its time through the
# QZ_AUTOMATION_LOG_STARTUP_MS hook; the log's one-second times are not the measure.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-10}"
limit_ms=75
build=build/demo
if [ ! -x "$build/Torvanet" ] || [ ! -d "$build/synthetic/Original" ]; then
  cmake --preset demo >/dev/null
  cmake --build --preset demo
fi
program="$PWD/$build/Torvanet"
log="$PWD/$build/qzlog.txt"
# The program finds the folder named Original in its current folder.
cd "$build/synthetic"

run_once() {
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QZ_AUTOMATION_MESSAGE_BOXES=1 \
    QZ_AUTOMATION_QUIT_AFTER_MS=20 QZ_AUTOMATION_LOG_STARTUP_MS=1 "$program" >/dev/null 2>&1
  sed -n 's/^.*Start-up to first frame: \([0-9]*\) ms.*$/\1/p' "$log"
}

run_once >/dev/null
times=()
for ((i = 0; i < runs; ++i)); do
  ms="$(run_once)"
  if [ -z "$ms" ]; then
    echo "run $((i + 1)) logged no start-up time; see $log" >&2
    exit 1
  fi
  times+=("$ms")
done
median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
echo "start-up to first frame, ms: ${times[*]}"
echo "median ${median} ms (limit ${limit_ms} ms) over ${runs} runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
