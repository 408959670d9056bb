#!/usr/bin/env bash
# Korvan and Dorvex through JACK to a real client: a JACK server with the dummy driver and jack_midi_dump
# on its MIDI input, both started here. Korvan makes EDITS steps of the Sampled Sources panel's Volume
# bar in a row (each step sends the whole patch); Dorvex sends a 192-patch bank. Each figure is the time
# from the first patch's arrival at the client to the last one's (the dump's frame times at 48 kHz),
# over the wire time of the patches between them at 31,250 baud (265 bytes of 10 bits each, 84.8 ms),
# and for Dorvex also the whole process over the wire time of the bank, and that less a JACK client's own
# open, measured alone in the same run (the median of five fresh processes of jack_client_open_time, taken
# from OPEN_TIME, else from BIN_DIR).
# Usage: time_jack_output.sh [BIN_DIR] [EDITS]   (RUNS=N repeats each figure; WHAT=korvan|dorvex|both)
set -euo pipefail
bin="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}"
edits="${2:-2000}"
runs="${RUNS:-1}"
what="${WHAT:-both}"
open_time="${OPEN_TIME:-$bin/jack_client_open_time}"
work="$(mktemp -d)"
server="zantra-bench-$$"
jack_pid=
dump_pid=
cleanup() {
  [ -n "$dump_pid" ] && kill "$dump_pid" 2>/dev/null || true
  [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null && wait "$jack_pid" 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/windows" "$work/runtime" "$work/tmp"
mkdir -m 700 "$work/xdg"
export JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1
export ZANTRA_WINDIR="$work/windows" ZANTRA_RUNTIME="$work/runtime" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/xdg"
export QT_QPA_PLATFORM=offscreen ZANTRA_TRANSCRIPT="$work/transcript.txt"
export XDG_CACHE_HOME="$work/cache"  # the glyphs the programs keep between runs
unset ZANTRA_MIDI

jackd -R -t 30000 -n "$server" -d dummy -r 48000 -p 128 >"$work/jackd.log" 2>&1 &
jack_pid=$!
for ((i = 0; i < 100; i++)); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

# The product identifier the layer gives a port name (FNV-1a, 1 to 32767).
product() {
  local name="$1" hash=2166136261 i c
  for ((i = 0; i < ${#name}; i++)); do
    printf -v c '%d' "'${name:i:1}"
    hash=$(( ((hash ^ c) * 16777619) & 0xFFFFFFFF ))
  done
  echo $((1 + hash % 32767))
}
printf '[configuration]\nmidiout=%s\n' "$(product midi-monitor:input)" > "$work/windows/korvan.ini"
"$bin/mkbank" "$work/one.cbk" --demo --count 1 >/dev/null
"$bin/mkbank" "$work/bank.cbk" --demo --count 192 >/dev/null

# Starts jack_midi_dump afresh (absolute frame times) and waits for its port.
start_dump() {
  stdbuf -oL jack_midi_dump -a >"$work/dump.txt" 2>/dev/null &
  dump_pid=$!
  for ((i = 0; i < 100; i++)); do jack_lsp 2>/dev/null | grep -q '^midi-monitor:input$' && break; sleep 0.05; done
}
stop_dump() { sleep 0.3; kill "$dump_pid" 2>/dev/null; wait "$dump_pid" 2>/dev/null || true; dump_pid=; }

# From the dump: the number of 265-byte messages and the frames from the first one's to the last one's.
patch_span() {
  awk '/^ *[0-9]+:/ { t = $1; sub(":", "", t); n = 0; for (i = 2; i <= NF; i++) if ($i ~ /^[0-9a-f][0-9a-f]$/) n++;
         if ($0 ~ /sysex|f0/ && NF - 1 >= 265 || n == 265) { if (!c) first = t; last = t; c++ } }
       END { printf "%d %d\n", c, last - first }' "$work/dump.txt"
}

ratio() {  # patches, frames between the first and the last
  awk -v n="$1" -v f="$2" 'BEGIN { wire = (n - 1) * 265 * 10 / 31250; printf "%.4f", (f / 48000) / wire }'
}

if [ "$what" != dorvex ]; then
  script="$work/edits.txt"
  { echo "command 110"
    for ((i = 0; i < edits; i++)); do
      if ((i % 2 == 0)); then echo 'scroll "Sampled Sources" 108 linedown'; else echo 'scroll "Sampled Sources" 108 lineup'; fi
    done
    echo "no"; } > "$script"
  for ((r = 0; r < runs; r++)); do
    start_dump
    ZANTRA_SCRIPT="$script" "$bin/korvan" "$work/one.cbk" || true
    stop_dump
    read -r count frames < <(patch_span)
    echo "korvan: $count patches, $(awk -v f="$frames" 'BEGIN { printf "%.3f", f / 48000 }') s first to last, ratio $(ratio "$count" "$frames") to the wire time"
  done
fi

if [ "$what" != korvan ]; then
  wire=$(awk 'BEGIN { printf "%.4f", 192 * 265 * 10 / 31250 }')
  for ((r = 0; r < runs; r++)); do
    start_dump
    start=${EPOCHREALTIME/./}
    "$bin/dorvex" "$work/bank.cbk" 2>"$work/dorvex.err" || true
    end=${EPOCHREALTIME/./}
    stop_dump
    read -r count frames < <(patch_span)
    whole=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e6 }')
    open_ms=$(for ((o = 0; o < 5; o++)); do "$open_time"; done | sort -n | sed -n 3p | awk '{ printf "%.1f", $1 / 1000 }')
    echo "dorvex: $count patches, $(awk -v f="$frames" 'BEGIN { printf "%.3f", f / 48000 }') s first to last (ratio $(ratio "$count" "$frames")), whole process $whole s (ratio $(awk -v w="$whole" -v x="$wire" 'BEGIN { printf "%.4f", w / x }')); a client's open alone $open_ms ms, whole process less it: ratio $(awk -v w="$whole" -v o="$open_ms" -v x="$wire" 'BEGIN { printf "%.4f", (w - o / 1000) / x }')"
  done
fi
