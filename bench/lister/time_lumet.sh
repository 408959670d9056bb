#!/usr/bin/env bash
# Lumet on a 192-patch bank against `cat` of the same file into a file, run alternately: the time from
# Lumet's start to its viewer running on the complete listing (what the user waits for: the viewer, a
# bash script, notes the time it starts and then copies the listing), and Lumet's whole process. Each
# run of Lumet is paired with the `cat` after it; the ratios of the RUNS pairs are given as their
# minimum, median and maximum. With a second BIN_DIR (another build, say main's, for a change's before
# and after), each round runs both Lumets, each with its own `cat`, so that both see the same load.
# With X_DISPLAY set to an X server's display (an Xvfb started with -noreset, as a desktop's server
# that always has clients), Lumet runs there instead of offscreen and probes it at its start, as on a
# desktop. Usage: [X_DISPLAY=:N] time_lumet.sh [BIN_DIR [OTHER_BIN_DIR]]
set -euo pipefail
bins=("${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}")
[ -n "${2:-}" ] && bins+=("$2")
runs="${RUNS:-31}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/windows" "$work/runtime" "$work/tmp"
mkdir -m 700 "$work/xdg"
"${bins[0]}/mkbank" "$work/bank.cbk" --demo --count 192
printf '#!/bin/bash\necho ${EPOCHREALTIME/./} > %s/started\ncat "$1" > %s/viewed.txt\n' "$work" "$work" > "$work/viewer.sh"
chmod +x "$work/viewer.sh"
export ZANTRA_WINDIR="$work/windows" ZANTRA_RUNTIME="$work/runtime" TMPDIR="$work/tmp"
export ZANTRA_NOTEPAD="$work/viewer.sh" ZANTRA_TRANSCRIPT=/dev/null QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"
export XDG_CACHE_HOME="$work/cache"  # the glyphs the programs keep between runs
if [ -n "${X_DISPLAY:-}" ]; then
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export DISPLAY="$X_DISPLAY"
fi

# min median max of the numbers on standard input
summary() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
# The ratios of the numbers in the first array to those in the second, pair by pair, as min median max.
ratios() { local -n a=$1 b=$2; for ((i = 0; i < runs; i++)); do echo "${a[i]} / ${b[i]}" | awk '{ print $1 / $3 }'; done | summary; }

viewer0=() whole0=() copy0=() viewer1=() whole1=() copy1=()
for ((i = 0; i < runs; i++)); do
  for ((b = 0; b < ${#bins[@]}; b++)); do
    rm -f "$work/started" "$work/viewed.txt"
    start=${EPOCHREALTIME/./}
    "${bins[b]}/lumet" "$work/bank.cbk"
    end=${EPOCHREALTIME/./}
    for ((w = 0; w < 200; w++)); do [ -s "$work/started" ] && break; sleep 0.01; done
    declare -n viewer=viewer$b whole=whole$b copy=copy$b
    viewer+=($(($(cat "$work/started") - start)))
    whole+=($((end - start)))
    start=${EPOCHREALTIME/./}
    cat "$work/bank.cbk" > "$work/copy.cbk"
    end=${EPOCHREALTIME/./}
    copy+=($((end - start)))
    for ((w = 0; w < 200; w++)); do [ -s "$work/viewed.txt" ] && break; sleep 0.01; done
    grep -q "Total number of patches listed : 192" "$work/viewed.txt" || { echo "the listing did not reach the viewer" >&2; exit 1; }
  done
done
for ((b = 0; b < ${#bins[@]}; b++)); do
  [ ${#bins[@]} -gt 1 ] && echo "${bins[b]}:"
  echo "medians of $runs: to the viewer $(median $(eval echo \${viewer$b[@]})) us, whole lumet $(median $(eval echo \${whole$b[@]})) us, cat $(median $(eval echo \${copy$b[@]})) us"
  echo "ratio to cat, min median max: to the viewer $(ratios viewer$b copy$b), whole $(ratios whole$b copy$b)"
done
