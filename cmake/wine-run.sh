#!/usr/bin/env bash
# The Windows build's emulator: runs a Windows program under wine, as `wine PROGRAM ARGS...` would.
#
# Debian's wine keeps the name of its server's folder in a file of the prefix that a prefix's first
# start writes without a lock. A start that comes upon that file half-written, or removed by another
# start, gives up before it loads the program, with exit code 1 and one of the lines matched below,
# from wine or from the server it started (wine itself asks for the command to be run again). Only
# such a start is tried again, at most twice: an exit code 1 of the program itself never carries
# those lines, and its run stands.
set -u
log=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 125
trap 'rm -f "$log"' EXIT
startFailure='^(wine|wineserver): fixed a temporary directory error, please try running the same command again$|^wine: chdir to .*/server-[0-9a-f]+-[0-9a-f]+ : No such file or directory$'
for attempt in 1 2 3; do
  # Wine's standard error goes on to ours as it comes, and into the log for the check below.
  exec 3> >(tee "$log" >&2)
  copier=$!
  wine "$@" 2>&3 3>&-
  code=$?
  exec 3>&-
  if [ "$code" -ne 1 ] || [ "$attempt" -eq 3 ]; then
    exit "$code"
  fi
  # A start that gave up has written its line before it exited, and nothing else holds the pipe; a
  # program's own failure may leave wine's helper processes holding it, so the wait is bounded.
  for _ in $(seq 1 20); do
    kill -0 "$copier" 2>/dev/null || break
    grep -q -E "$startFailure" "$log" && break
    sleep 0.1
  done
  if ! grep -q -E "$startFailure" "$log"; then
    exit "$code"
  fi
  echo "wine-run: wine gave up before it started the program; starting it again" >&2
  sleep 1
done
