#!/usr/bin/env bash
# Dorvex on a 192-patch bank (50,880 bytes) to a virtual device at 31,250 baud, whole process, over
# the wire time of the bank (50,880 x 10 bits / 31,250 = 16.28 s); the target is at most 1.02, and 1.002
# with the progress window, which Dorvex shows because its standard error is a file here, not a terminal.
# One run; not part of ctest. Usage: time_dorvex.sh [BIN_DIR]
set -euo pipefail
bin="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/windows" "$work/runtime" "$work/tmp"
mkdir -m 700 "$work/xdg"
"$bin/mkbank" "$work/bank.cbk" --demo --count 192
printf '[configuration]\nmidiout=77\n' > "$work/windows/korvan.ini"
printf 'out 0 77 "Wave Blaster" capture=%s/capture.bin rate=31250\n' "$work" > "$work/devices.txt"
export ZANTRA_WINDIR="$work/windows" ZANTRA_RUNTIME="$work/runtime" TMPDIR="$work/tmp"
export ZANTRA_MIDI="$work/devices.txt" ZANTRA_TRANSCRIPT=/dev/null QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"
export XDG_CACHE_HOME="$work/cache"  # the glyphs the programs keep between runs

start=$(date +%s%N)
"$bin/dorvex" "$work/bank.cbk" 2>"$work/stderr.txt"
end=$(date +%s%N)
cmp -s "$work/bank.cbk" "$work/capture.bin" || { echo "the capture differs from the bank" >&2; exit 1; }
awk -v ns="$((end - start))" 'BEGIN { wire = 50880 * 10 / 31250; t = ns / 1e9;
  printf "dorvex: %.3f s, wire time: %.3f s, ratio: %.4f (target: at most 1.002 with the progress window)\n", t, wire, t / wire }'
