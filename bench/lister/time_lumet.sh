#!/usr/bin/env bash
# Lumet on a 192-patch bank against `cat` of the same file into a file, run alternately: the time from
# Lumet's start to its viewer running on the complete listing (what the user waits for: the viewer, a
# bash script, notes the time it starts and then copies the listing), and Lumet's whole process. Each
# run of Lumet is paired with the `cat` after it; the ratios of the RUNS pairs are given as their
# minimum, median and maximum. Usage: time_lumet.sh [BIN_DIR]
set -euo pipefail
bin="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}"
runs="${RUNS:-31}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/windows" "$work/runtime" "$work/tmp"
mkdir -m 700 "$work/xdg"
"$bin/mkbank" "$work/bank.cbk" --demo --count 192
printf '#!/bin/bash\necho ${EPOCHREALTIME/./} > %s/started\ncat "$1" > %s/viewed.txt\n' "$work" "$work" > "$work/viewer.sh"
chmod +x "$work/viewer.sh"
export ZANTRA_WINDIR="$work/windows" ZANTRA_RUNTIME="$work/runtime" TMPDIR="$work/tmp"
export ZANTRA_NOTEPAD="$work/viewer.sh" ZANTRA_TRANSCRIPT=/dev/null QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"

# min median max of the numbers on standard input
summary() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

viewer=() whole=() copy=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/started"
  start=${EPOCHREALTIME/./}
  "$bin/lumet" "$work/bank.cbk"
  end=${EPOCHREALTIME/./}
  for ((w = 0; w < 200; w++)); do [ -s "$work/started" ] && break; sleep 0.01; done
  viewer+=($(($(cat "$work/started") - start)))
  whole+=($((end - start)))
  start=${EPOCHREALTIME/./}
  cat "$work/bank.cbk" > "$work/copy.cbk"
  end=${EPOCHREALTIME/./}
  copy+=($((end - start)))
done
grep -q "Total number of patches listed : 192" "$work/viewed.txt" || { echo "the listing did not reach the viewer" >&2; exit 1; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "medians of $runs: to the viewer $(median "${viewer[@]}") us, whole lumet $(median "${whole[@]}") us, cat $(median "${copy[@]}") us"
echo "ratio to cat, min median max: to the viewer $(for ((i = 0; i < runs; i++)); do echo "${viewer[i]} / ${copy[i]}" | awk '{ print $1 / $3 }'; done | summary)," \
  "whole $(for ((i = 0; i < runs; i++)); do echo "${whole[i]} / ${copy[i]}" | awk '{ print $1 / $3 }'; done | summary)"
