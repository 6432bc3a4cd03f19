#!/usr/bin/env bash
# Takes every figure of the README's benchmark table, in the table's order: the bench preset's
# programs, the medians (and the spread) of five repetitions, and the start-up and peak-memory
# scripts on the demo build. The CPU and the load average come first, and the one-minute load
# average is printed before each figure. Builds what is missing; takes two to three minutes once
# built (151 s on the busy build machine, the saves through the files the longest). QZ_BENCH_CPU=N
# pins the one-core programs to core N (the verification hashes on several threads and is never
# pinned).
set -euo pipefail
cd "$(dirname "$0")/.."

reps=5
bench=build/bench
if [ ! -x "$bench/qz_battle_bench" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench
fi
pin=()
if [ -n "${QZ_BENCH_CPU:-}" ]; then
  pin=(taskset -c "$QZ_BENCH_CPU")
fi

load() { cut -d' ' -f1 /proc/loadavg; }

cpu_field() { sed -n "s/^$1[[:space:]]*: //p" /proc/cpuinfo | head -1; }
echo "CPU: $(cpu_field 'model name') (family $(cpu_field 'cpu family'), model $(cpu_field model)," \
  "$(cpu_field 'cpu MHz') MHz), $(nproc) cores online"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "repetitions: $reps; the medians are the figures, cv is the spread (standard deviation / mean)"

# One figure: a heading, the load average, then the median and cv lines of the named benchmarks.
figure() {
  local title="$1" program="$2" filter="$3" cores="$4"
  shift 4
  echo
  echo "== $title (load average $(load))"
  local run=("$bench/$program" "--benchmark_filter=$filter" "--benchmark_repetitions=$reps"
    --benchmark_report_aggregates_only=true "$@")
  if [ "$cores" = one ]; then
    run=("${pin[@]}" "${run[@]}")
  fi
  "${run[@]}" 2>/dev/null | grep -E '_(median|cv) ' || {
    echo "$program gave no figure" >&2
    return 1
  }
}

figure "verification of the synthetic folder against OpenSSL and sha256sum" qz_verify_bench \
  'BM_VerifyFolderAgainstBounds' many

echo
echo "== start-up to the first frame, run twice (load average $(load))"
bash scripts/startup-time.sh
bash scripts/startup-time.sh

figure "each screen's frame (all screens; the slowest is the heaviest frame)" qz_frame_render_bench \
  'BM_RenderEveryScreen' one --benchmark_min_time=0.1

figure "the 8-walker tick: step, export and digest; standing, moving, in simple combat" qz_battle_bench \
  'BM_TickExportDigest/8$|BM_TickExportDigestMoving/8$|BM_TickExportDigestSimpleCombat$' one

figure "its parts: the step, the export and the digest" qz_battle_bench \
  'BM_TickStep/8$|BM_SnapshotExport/8$|BM_SnapshotDigest/8$' one

figure "the scenario battle's step, whole battles" qz_battle_bench 'BM_ScenarioBattleStep$' one

figure "a battle frame's CPU time for 8 walkers, cockpit and outside" qz_battle_frame_bench \
  'BM_BattleFrameCpu' one

figure "speaker synthesis" qz_audio_bench 'BM_SpeakerOneSecond' one

figure "save and load, in memory and through the files" qz_saves_bench '.' one

echo
echo "== peak memory (load average $(load))"
bash bench/peak-memory.sh

echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
