#!/usr/bin/env bash
# Builds the program and runs it. With no argument it runs on the synthetic resource folder that
# the build makes when that exists, else on an empty folder (which shows the verification report).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset demo >/dev/null
cmake --build --preset demo

build=build/demo
root="${1:-}"
if [ -z "$root" ]; then
  if [ -d "$build/synthetic/Original" ]; then
    root="$build/synthetic/Original"
  else
    root="$build/empty/Original"
    mkdir -p "$root"
  fi
fi
program="$PWD/$build/Torvanet"
# The program looks for its files beside itself and in the current folder: start it from the
# folder above a folder named Original, else from the folder itself.
root="$(cd "$root" && pwd)"
if [ "$(basename "$root")" = "Original" ]; then
  cd "$(dirname "$root")"
else
  cd "$root"
fi
exec "$program"
