#!/usr/bin/env bash
# Takes the README's picture of the main window: expanded, with the words
# found for letters typed into the tiles, on a private Xvfb display with
# openbox, frame included.
#
#   tools/screenshot-main-window.sh [BUILD_DIR] [OUTPUT.png] [LETTERS]
#
# Defaults: build/release, docs/main-window.png, PLANETRICO. Needs the Debian
# packages xvfb, openbox, xdotool, x11-utils, imagemagick and wamerican-insane.
# Every process it starts is stopped by its pid when it exits.
set -u
cd "$(dirname "$0")/.."

build=${1:-build/release}
output=${2:-docs/main-window.png}
letters=${3:-PLANETRICO}
program="$build/src/app/quillrush"
dictionary=/usr/share/dict/american-english-insane

for tool in Xvfb openbox xdotool xdpyinfo xprop xwininfo import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is missing" >&2; exit 2; }
done
[ -x "$program" ] || { echo "screenshot: $program not built (bash scripts/build release)" >&2; exit 2; }
[ -r "$dictionary" ] || { echo "screenshot: $dictionary missing (apt-get install wamerican-insane)" >&2; exit 2; }
if [ ${#letters} -ne 10 ]; then echo "screenshot: LETTERS must be ten characters" >&2; exit 2; fi

started=()
work=$(mktemp -d "${TMPDIR:-/tmp}/quillrush-shot.XXXXXX")
stop_all() {
  local i pid tries
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    pid=${started[i]}
    kill -TERM "$pid" 2>/dev/null || continue
    for ((tries = 0; tries < 50; tries++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  started=()
  rm -rf "$work"
}
trap stop_all EXIT
trap 'stop_all; exit 130' INT
trap 'stop_all; exit 143' TERM

# wait_for TENTHS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
  local tenths=$1 n
  shift
  for ((n = 0; n < tenths; n++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A display nobody uses; one whose Xvfb dies at once is given up.
display=""
for n in $(seq 141 190); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 640x520x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pid=$!
  if wait_for 100 xdpyinfo -display ":$n"; then
    started+=("$pid")
    display=":$n"
    break
  fi
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
[ -n "$display" ] || { echo "screenshot: no free display for Xvfb" >&2; exit 1; }
export DISPLAY=$display
unset QT_QPA_PLATFORM

openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=("$!")
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  { echo "screenshot: openbox did not come up" >&2; exit 1; }

# The program from a private directory, so that its settings are ours.
cp "$program" "$work/quillrush"
printf '[GENERAL]\r\nAlwaysHint:=0\r\nAlwaysOnTop:=1\r\n[DICTIONARY]\r\nDictFile:=%s\r\n' "$dictionary" \
  >"$work/Glyphmoor.ini"
"$work/quillrush" >"$work/quillrush.log" 2>&1 &
pid=$!
started+=("$pid")

window=""
find_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 200 find_window || { echo "screenshot: the window did not appear" >&2; cat "$work/quillrush.log" >&2; exit 1; }
find_window
xdotool windowmove --sync "$window" 40 30
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 2  # the dictionary load and its first search

# The client area is the menu bar above the 382-pixel-high skin; tile 0's
# centre lies 96 pixels from the left and 157 below the skin's top.
height=$(xwininfo -id "$window" | awk '/^  Height:/ {print $2}')
menu=$((height - 382))
xdotool mousemove --window "$window" 96 $((menu + 157)) click 1
for ((i = 0; i < 10; i++)); do
  xdotool key --clearmodifiers "${letters:i:1}"
  [ $i -lt 9 ] && xdotool key Tab
done
xdotool key Return
xdotool mousemove --window "$window" 250 $((menu + 200))  # away from the buttons
sleep 1

mkdir -p "$(dirname "$output")"
import -silent -frame -window "$window" "$output" || { echo "screenshot: capture failed" >&2; exit 1; }
echo "screenshot: wrote $output ($(identify -format '%wx%h' "$output"))"
