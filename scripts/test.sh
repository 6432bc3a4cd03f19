#!/usr/bin/env bash
# Builds and runs every test: the native debug build (sanitizers, warnings as errors) and the
# Windows cross-build, whose tests run under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The format is checked first: it takes a second and says plainly what to run.
bash scripts/check-format.sh
# Only the App's own files include the App's header.
bash scripts/check-app-includes.sh

cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci

# Every reader of an old format is fuzzed for a few seconds on its writers' seeds.
bash scripts/fuzz.sh 5

# The Windows tests run under wine with a prefix inside the build tree and one persistent server.
cmake --preset windows >/dev/null
cmake --build --preset windows
export WINEPREFIX="$PWD/build/windows/wineprefix"
export WINEDEBUG=-all,err+module
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot --init </dev/null >/dev/null 2>&1 || true
status=0
ctest --preset windows || status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
