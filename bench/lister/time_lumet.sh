#!/usr/bin/env bash
# Lumet on a 192-patch bank, whole process, against `cat` of the same file into a file: the median
# of RUNS runs of each, and their ratio (the target is at most 3). Usage: time_lumet.sh [BIN_DIR]
set -euo pipefail
bin="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}"
runs="${RUNS:-31}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/windows" "$work/runtime" "$work/tmp"
mkdir -m 700 "$work/xdg"
"$bin/mkbank" "$work/bank.cbk" --demo --count 192
printf '#!/bin/sh\ncat "$1" > %s/viewed.txt\n' "$work" > "$work/viewer.sh"
chmod +x "$work/viewer.sh"
export ZANTRA_WINDIR="$work/windows" ZANTRA_RUNTIME="$work/runtime" TMPDIR="$work/tmp"
export ZANTRA_NOTEPAD="$work/viewer.sh" ZANTRA_TRANSCRIPT=/dev/null QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"

# Median wall time in microseconds of RUNS runs of the command.
median() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start=${EPOCHREALTIME/./} end
    "$@"
    end=${EPOCHREALTIME/./}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

copy() { cat "$work/bank.cbk" > "$work/copy.cbk"; }
lumet=$(median "$bin/lumet" "$work/bank.cbk")
cat=$(median copy)
grep -q "Total number of patches listed : 192" "$work/viewed.txt" || { echo "the listing did not reach the viewer" >&2; exit 1; }
echo "lumet: ${lumet} us, cat: ${cat} us (medians of $runs runs)"
awk -v l="$lumet" -v c="$cat" 'BEGIN { printf "ratio: %.2f (target: at most 3)\n", l / c }'
