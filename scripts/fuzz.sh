#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on the seeds that its
# writers produce, all targets at once.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
cmake --preset clang-fuzz >/dev/null
cmake --build --preset clang-fuzz
build=build/clang-fuzz
mapfile -t targets < <(find "$build" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  rm -rf "$corpus" && mkdir -p "$corpus"
  QZ_FUZZ_WRITE_SEEDS="$corpus" "$target" >/dev/null 2>&1
  echo "fuzzing $name for ${seconds}s on $(ls "$corpus" | wc -l) seeds"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$build/$name.log" 2>&1 &
  pids+=("$!")
done
status=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then
    name=$(basename "${targets[$i]}")
    echo "$name found a crash:"; tail -40 "$build/$name.log"; status=1
  fi
done
exit $status
