#!/usr/bin/env bash
# Processor time of an idle Korvan with every window open (the six panels, the MIDI monitor and the bank
# window), on Xvfb with openbox and with icewm, driven with xdotool as a person opens the windows: the
# clock ticks (user and system, from /proc/PID/stat) of the editor and of the window manager over 10 s.
# Usage: idle_processor.sh [BIN_DIR]   (SECONDS_IDLE=N, 10 by default)
set -euo pipefail
bin="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}"
idle="${SECONDS_IDLE:-10}"
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
hz=$(getconf CLK_TCK)

# The first shown window whose name matches, waited for.
window() {
  local id=""
  until [[ -n $id ]]; do id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true); sleep 0.1; done
  echo "$id"
}

# User and system ticks of a process: fields 14 and 15, after the command's closing parenthesis.
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

for wm in openbox icewm; do
  dir="$work/$wm"
  mkdir -p "$dir/windows" "$dir/runtime" "$dir/tmp"
  mkdir -m 700 "$dir/xdg"
  "$bin/mkbank" "$dir/five.cbk" --count 5 >/dev/null
  printf 'out 2 201 "Virtual Wave Blaster" capture=%s\n' "$dir/capture.mid" > "$dir/devices.txt"
  printf '[configuration]\nmidiout=201\n[options]\nwarnings=0\n' > "$dir/windows/korvan.ini"
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > "$dir/display" 2>/dev/null &
  pids+=($!)
  until [[ -s "$dir/display" ]]; do sleep 0.1; done
  export DISPLAY=":$(head -1 "$dir/display")"
  if [[ $wm == openbox ]]; then openbox --sm-disable >/dev/null 2>&1 & else icewm 2>/dev/null & fi
  wmpid=$!
  pids+=("$wmpid")
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.1; done
  env -u ZANTRA_SCRIPT -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=disabled: \
    ZANTRA_WINDIR="$dir/windows" ZANTRA_RUNTIME="$dir/runtime" TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$dir/xdg" \
    XDG_STATE_HOME="$dir/state" XDG_CACHE_HOME="$dir/cache" ZANTRA_MIDI="$dir/devices.txt" "$bin/korvan" "$dir/five.cbk" 2>/dev/null &
  editor=$!
  pids+=("$editor")
  window '^Load Patch$' >/dev/null
  xdotool key Return
  main=$(window '^Zantra Korvan - ')
  for key in F5 F6 F7 F8 F9 F10 ctrl+k ctrl+j; do
    xdotool windowactivate --sync "$main" key "$key"
    sleep 0.5
  done
  window '^Librarian$' >/dev/null
  sleep 2
  e0=$(ticks "$editor") w0=$(ticks "$wmpid")
  sleep "$idle"
  e1=$(ticks "$editor") w1=$(ticks "$wmpid")
  awk -v wm="$wm" -v e=$((e1 - e0)) -v w=$((w1 - w0)) -v hz="$hz" -v s="$idle" 'BEGIN {
    printf "%s: korvan %d ticks (%.2f %% of one processor), %s %d ticks, over %d s at %d ticks a second\n",
           wm, e, 100 * e / (hz * s), wm, w, s, hz }'
  kill "$editor" "$wmpid" 2>/dev/null || true
  wait "$editor" "$wmpid" 2>/dev/null || true
done
