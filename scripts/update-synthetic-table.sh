#!/usr/bin/env bash
# Regenerates tests/data/synthetic-expected-files.txt, the expected-file data of the test builds,
# from the synthetic resource folder that tools/make-synthetic-folder writes. Run it after a change
# to any writer that the folder uses; the test synthetic_folder_matches_its_table fails until then.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/synthetic-table
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQZ_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target make-synthetic-folder >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/make-synthetic-folder" "$work/Original" tests/data/synthetic-expected-files.txt
echo "wrote tests/data/synthetic-expected-files.txt"
