#!/usr/bin/env bash
# Builds and runs every test: the native debug build (sanitizers, warnings as errors), the same
# tests built by clang with its sanitizers, the fuzz targets, and the Windows cross-build, whose
# tests run under wine. Each stage says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_start=$SECONDS
stage_done() {
  echo "== stage $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

scripts/install-deps.sh
stage_done "dependencies"

# The format is checked first: it takes a second and says plainly what to run.
bash scripts/check-format.sh
# Only the App's own files include the App's header.
bash scripts/check-app-includes.sh
stage_done "checks"

cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci
stage_done "native tests (g++, sanitizers)"

# The same tests built by clang with its sanitizers, whose checks differ from g++'s; this build
# keeps the default table of expected files, so it also shows that the tests need no other.
cmake --preset clang-asan >/dev/null
cmake --build --preset clang-asan
ctest --preset clang-asan
stage_done "native tests (clang, sanitizers)"

# Every reader of an old format is fuzzed for a few seconds on its writers' seeds.
bash scripts/fuzz.sh 5
stage_done "fuzz"

# The Windows tests run under wine with a prefix inside the build tree and one persistent server,
# both ready before the first test starts (the stage fails here, saying why, when they are not).
cmake --preset windows >/dev/null
cmake --build --preset windows
export WINEPREFIX="$PWD/build/windows/wineprefix"
export WINEDEBUG=-all,err+module
bash scripts/wine-session.sh
status=0
ctest --preset windows || status=$?
wineserver -k >/dev/null 2>&1 || true
stage_done "Windows tests (wine)"
exit $status
