#!/usr/bin/env bash
# The program's peak resident memory on the synthetic folder: the demo build, off-screen, with both
# audio players on outputs of their own and the MT-32 stand-in, runs a scripted tour of the campaign
# screens (opening, hub, bar, mech lab with a walker's status and the market, starmap, NewsNet) while
# its high-water mark (VmHWM) is read every 20 ms; the largest reading is printed beside the limit
# and the load average.
set -euo pipefail
cd "$(dirname "$0")/.."

limit_mib=256
build=build/demo
standin=build/bench/bench/qz_mt32_standin.so
if [ ! -x "$build/Torvanet" ] || [ ! -d "$build/synthetic/Original" ]; then
  cmake --preset demo >/dev/null
  cmake --build --preset demo
fi
if [ ! -f "$standin" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target qz_mt32_standin
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build/Torvanet" "$work/"
cp "$standin" "$work/libmt32emu.so.2"
cp -r "$build/synthetic/Original" "$work/Original"
mkdir -p "$work/Original/mt32 roms"
printf 'CTRL stand-in control ROM\n' >"$work/Original/mt32 roms/MT32_CONTROL.ROM"
printf 'PCM_ stand-in PCM ROM\n' >"$work/Original/mt32 roms/MT32_PCM.ROM"

script="wait 1;key 32;wait 2;key 32;wait 3;key 32;wait 4;key 32;wait 5"
script+=";click 276 128;wait 24;key 27;wait 5"
script+=";click 44 128;wait 11;key 13;wait 13;key 13;wait 14;key 27;wait 13;key 27;wait 11"
script+=";key 40;key 40;key 13;wait 19;key 13;wait 20;key 27;wait 19;key 27;wait 11;key 27;wait 5"
script+=";click 276 79;wait 29;key 37;key 13;wait 5;click 44 79;wait 6;key 40;key 13;wait 7;quit"

cd "$work"
env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null QZ_AUTOMATION_MESSAGE_BOXES=1 \
  QZ_AUTOMATION_QUIT_AFTER_MS=60000 QZ_AUTOMATION_CAMPAIGN_SEED=0 "QZ_AUTOMATION_SCRIPT=$script" \
  ./Torvanet >/dev/null 2>&1 &
pid=$!
peak_kib=0
while kill -0 "$pid" 2>/dev/null; do
  kib="$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
  if [ -n "$kib" ] && [ "$kib" -gt "$peak_kib" ]; then peak_kib="$kib"; fi
  sleep 0.02
done
wait "$pid"
if ! grep -q "Screen: StatusMenu -> NewsNet" qzlog.txt; then
  echo "the scripted tour did not reach NewsNet; log:" >&2
  cat qzlog.txt >&2
  exit 1
fi
echo "peak resident memory $((peak_kib / 1024)) MiB (limit ${limit_mib} MiB); load average $(cut -d' ' -f1-3 /proc/loadavg)"
