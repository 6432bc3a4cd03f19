#!/usr/bin/env bash
# The time from the program's start to its first presented frame on the synthetic folder: the demo
# build run off-screen RUNS times (10 unless given) after one run that warms the page cache, the
# median printed beside the limit and the load average. Each run logs its time through the
# QZ_AUTOMATION_LOG_STARTUP_MS hook; the log's one-second times are not the measure. On a busy machine
# the wall times mostly measure waiting for a core, so the median CPU time of a whole run (user and
# system, from the loader to the exit) is printed too.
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

cpu_file="$(mktemp)"
trap 'rm -f "$cpu_file"' EXIT

# Prints the logged milliseconds; the run's CPU milliseconds go to $cpu_file.
run_once() {
  local TIMEFORMAT='%3U %3S'
  { time env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QZ_AUTOMATION_MESSAGE_BOXES=1 \
    QZ_AUTOMATION_QUIT_AFTER_MS=20 QZ_AUTOMATION_LOG_STARTUP_MS=1 "$program" >/dev/null 2>&1; } 2>"$cpu_file"
  sed -n 's/^.*Start-up to first frame: \([0-9]*\) ms.*$/\1/p' "$log"
}

median_of() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

run_once >/dev/null
times=()
cpus=()
for ((i = 0; i < runs; ++i)); do
  ms="$(run_once)"
  if [ -z "$ms" ]; then
    echo "run $((i + 1)) logged no start-up time; see $log" >&2
    exit 1
  fi
  times+=("$ms")
  cpus+=("$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$cpu_file")")
done
median="$(printf '%s\n' "${times[@]}" | median_of)"
echo "start-up to first frame, ms: ${times[*]}"
echo "median ${median} ms (limit ${limit_ms} ms) over ${runs} runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "CPU time of a whole run (user + system), ms: ${cpus[*]}; median $(printf '%s\n' "${cpus[@]}" | median_of)"
