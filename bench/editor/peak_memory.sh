#!/usr/bin/env bash
# Peak memory (the resident set's high-water mark, VmHWM) of Korvan with its six panels and the MIDI
# monitor open and 10,000 lines in the monitor (5,000 notes through the thru, each listed in and out,
# 500 at a time with a pause between for the monitor to take them), against the bare Qt window of the
# start-up benchmark; both headless. Runs alternate; the ratios are given as minimum, median and maximum.
# Usage: peak_memory.sh [BIN_DIR]   (RUNS=N pairs, 5 by default)
set -euo pipefail
bin="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}"
runs="${RUNS:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/windows" "$work/runtime" "$work/tmp"
mkdir -m 700 "$work/xdg"
export ZANTRA_WINDIR="$work/windows" ZANTRA_RUNTIME="$work/runtime" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/xdg"
export QT_QPA_PLATFORM=offscreen ZANTRA_TRANSCRIPT="$work/transcript.txt" ZANTRA_MIDI="$work/devices.txt"
export XDG_CACHE_HOME="$work/cache"  # the glyphs the programs keep between runs
printf 'out 2 201 "Virtual Wave Blaster" capture=%s\nin 2 202 "Virtual Keys"\n' "$work/capture.mid" > "$work/devices.txt"
"$bin/mkbank" "$work/one.cbk" --demo --count 1 >/dev/null
{ for command in 109 110 112 113 114 115 170; do echo "command $command"; done
  for ((i = 0; i < 5000; i++)); do
    printf 'midiin 90 %02X %02X\n' $((i % 128)) $((1 + i / 128))
    if ((i % 500 == 499)); then echo "wait 200"; fi
  done
  echo 'push "MIDI Monitor" 104'
  echo "clipboard"; } > "$work/script.txt"

# VmHWM in kB of a command, read by GNU time (maximum resident set size).
peak() { /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true; cat "$work/peak" | tail -1; }

ratios=() editor=() bare=()
for ((r = 0; r < runs; r++)); do
  # Each run starts from the same settings: the editor saves its open panels on exit, and the commands
  # above toggle them, so a kept file would close every other run's panels and monitor.
  printf '[configuration]\nmidiout=201\nmidiin=202\n' > "$work/windows/korvan.ini"
  k=$(ZANTRA_SCRIPT="$work/script.txt" peak "$bin/korvan" "$work/one.cbk")
  b=$(peak "$bin/bare_window")
  editor+=("$k") bare+=("$b")
  ratios+=("$(awk -v k="$k" -v b="$b" 'BEGIN { printf "%.3f", k / b }')")
done
lines=$(grep -c . <(grep '^clipboard' "$work/transcript.txt" | tail -1 | sed 's/\\n/\n/g')) || true
echo "korvan: ${editor[*]} kB; bare window: ${bare[*]} kB; monitor lines copied: $lines"
echo "ratio min median max: $(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s", v[1], v[int((NR + 1) / 2)], v[NR] }')"
