#!/usr/bin/env bash
# Fails when a file outside the App's own places includes shell/app.h: the subsystem libraries never
# depend on the App, so only the App methods (files app_*.cpp), the shell, the tests and the
# benchmarks may include it.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t offenders < <(git grep -l -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]shell/app\.h[>"]' -- '*.cpp' '*.h' |
  grep -v -E '(^|/)app_[^/]*\.cpp$|^shell/|^tests/|^bench/' || true)
if ((${#offenders[@]} > 0)); then
  printf '%s\n' "${offenders[@]}" >&2
  echo "check-app-includes: only app_*.cpp files, shell/, tests/ and bench/ may include shell/app.h" >&2
  exit 1
fi
