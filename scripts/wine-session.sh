#!/usr/bin/env bash
# Prepares the wine prefix named by WINEPREFIX for a run of the Windows tests: one persistent server
# and a whole prefix, both ready before the first test starts (stop it afterwards with
# `wineserver -k`).
#
# ctest starts many wine processes at once. Debian's wine keeps the name of its server's folder in a
# file of the prefix (`wineserver`) that the first start writes without a lock: a start that finds it
# half-written removes it and gives up before the program runs, with exit code 1, and two starts that
# both write it can end with two servers for one prefix. So the server writes that file alone here,
# and the prefix counts as ready only when a program has run in it to its own exit code. (Its
# registry reaches system.reg only some seconds later, from the running server, so that file proves
# nothing yet.) A try that fails stops its server, removes the prefix and starts over, at most three
# times; then the script fails with wine's own words.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix to prepare}"
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
mkdir -p "$(dirname -- "$WINEPREFIX")"
log="${WINEPREFIX%/}.log"

# The programs other than wine's own that run in this prefix now: another run of the tests. A wine
# program whose server is stopped under it ends at once with exit code 1 (or even 0), printing
# nothing, so a second run on the same prefix must not stop or replace the first one's server.
programs_in_prefix() {
  local pid
  for pid in $(pgrep -u "$(id -u)" -f -- '\.exe( |$)' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qi '^c:\\windows\\system32\\' && continue
    echo "$pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")"
  done
}

attempt_start() {
  # A server of this prefix left by an earlier run that was stopped part-way would keep the prefix
  # as it was: it is stopped (without one this says so and fails, which is fine).
  wineserver -k </dev/null >>"$log" 2>&1 || true
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >>"$log" 2>&1 || { echo "wineserver -p failed with $?" >>"$log"; return 1; }
  wine wineboot --init </dev/null >>"$log" 2>&1 || { echo "wineboot --init failed with $?" >>"$log"; return 1; }
  if [ ! -s "$WINEPREFIX/wineserver" ] || [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    echo "the prefix lacks its server's file or its system folder" >>"$log"
    return 1
  fi
  local code=0
  wine cmd /c exit 7 </dev/null >>"$log" 2>&1 || code=$?
  if [ "$code" -ne 7 ]; then
    echo "a program in the prefix ended with $code, not its own 7" >>"$log"
    return 1
  fi
}

: >"$log"
others=$(programs_in_prefix)
if [ -n "$others" ]; then
  echo "wine-session: another run uses the wine prefix $WINEPREFIX; these programs run in it:" >&2
  echo "$others" >&2
  exit 1
fi
for attempt in 1 2 3; do
  echo "== try $attempt" >>"$log"
  if attempt_start; then
    exit 0
  fi
  wineserver -k </dev/null >>"$log" 2>&1 || true
  rm -rf "$WINEPREFIX"
done
echo "wine-session: the wine prefix $WINEPREFIX could not be prepared in 3 tries; wine said:" >&2
tail -n 40 "$log" >&2
exit 1
