#!/usr/bin/env bash
# Takes the README's pictures: the main window expanded, with the words found
# for letters typed into the tiles, then the Program Options dialog and the
# dictionary editor opened from its Options menu, each with its frame and
# whole title, on the e2e harness's private Xvfb display with openbox.
#
#   tools/screenshot-main-window.sh [BUILD_DIR] [OUTPUT.png] [LETTERS]
#
# The dialogs go beside OUTPUT as options-dialog.png and dictionary-editor.png.
# Defaults: build/release, docs/main-window.png, PLANETRICO. Needs the Debian
# packages xvfb, openbox, xdotool, x11-utils, imagemagick and wamerican-insane.
#
# QUILLRUSH_SHOT_SCALE=1.5 (or 2) takes them at that display scale; with
# QUILLRUSH_SHOT_DARK=1 the desktop's theme is GTK's dark Adwaita, as a
# player's dark desktop hands it to Qt (needs qt6-gtk-platformtheme).
# tools/screenshots.sh takes every combination into docs/screenshots/.
# Every process it starts is stopped by its pid when it exits.
set -u
cd "$(dirname "$0")/.."

build=${1:-build/release}
output=${2:-docs/main-window.png}
letters=${3:-PLANETRICO}
program="$build/src/app/quillrush"
dictionary=/usr/share/dict/american-english-insane

for tool in xdotool xwininfo import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is missing" >&2; exit 2; }
done
[ -x "$program" ] || { echo "screenshot: $program not built (bash scripts/build release)" >&2; exit 2; }
[ -r "$dictionary" ] || { echo "screenshot: $dictionary missing (apt-get install wamerican-insane)" >&2; exit 2; }
if [ ${#letters} -ne 10 ]; then echo "screenshot: LETTERS must be ten characters" >&2; exit 2; fi

# The private display, window manager and tray come from the e2e harness.
# The title bars carry only the icon, the title and the close button, so
# that a small window shows its whole title.
if [ -z "${QUILLRUSH_SHOT_SESSION:-}" ]; then
  rc=$(mktemp "${TMPDIR:-/tmp}/quillrush-shot-rc.XXXXXX.xml")
  sed 's|<titleLayout>[A-Z]*</titleLayout>|<titleLayout>NLC</titleLayout>|' /etc/xdg/openbox/rc.xml >"$rc"
  QUILLRUSH_SHOT_SESSION=1 QUILLRUSH_OPENBOX_CONFIG=$rc tests/e2e/run-e2e.sh "$0" "$@"
  status=$?
  rm -f "$rc"
  exit $status
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d "${TMPDIR:-/tmp}/quillrush-shot.XXXXXX")
pid=""
stop_program() {
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_program EXIT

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

scale=${QUILLRUSH_SHOT_SCALE:-1}
# at N: N logical pixels at the display scale, rounded.
at() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s + 0.5 }'; }
export QT_SCALE_FACTOR=$scale
if [ "${QUILLRUSH_SHOT_DARK:-0}" = 1 ]; then
  mkdir -p "$work/home/.config/gtk-3.0"
  printf '[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n' \
    >"$work/home/.config/gtk-3.0/settings.ini"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORMTHEME=gtk3
fi

# The program from a private directory, so that its settings are ours.
cp "$program" "$work/quillrush"
printf '[GENERAL]\r\nAlwaysHint:=0\r\nAlwaysOnTop:=1\r\n[DICTIONARY]\r\nDictFile:=%s\r\n' "$dictionary" \
  >"$work/Glyphmoor.ini"
"$work/quillrush" >"$work/quillrush.log" 2>&1 &
pid=$!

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
menu=$((height - $(at 382)))
xdotool mousemove --window "$window" "$(at 96)" $((menu + $(at 157))) click 1
for ((i = 0; i < 10; i++)); do
  xdotool key --clearmodifiers "${letters:i:1}"
  [ $i -lt 9 ] && xdotool key Tab
done
xdotool key Return
xdotool mousemove --window "$window" "$(at 250)" $((menu + $(at 200)))  # away from the buttons
sleep 1

mkdir -p "$(dirname "$output")"
import -silent -frame -window "$window" "$output" || { echo "screenshot: capture failed" >&2; exit 1; }
echo "screenshot: wrote $output ($(identify -format '%wx%h' "$output"))"

# shoot_dialog KEY TITLE FILE: opens the dialog of Options menu item KEY,
# captures it with its frame, and closes it with Escape.
shoot_dialog() {
  local key=$1 title=$2 file=$3 dialog=""
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers alt+o
  sleep 0.5
  xdotool key "$key"
  find_dialog() { dialog=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]; }
  wait_for 50 find_dialog || { echo "screenshot: $title did not open" >&2; exit 1; }
  find_dialog
  xdotool windowmove --sync "$dialog" "$(at 340)" 30
  sleep 2  # the editor loads the dictionary
  import -silent -frame -window "$dialog" "$file" || { echo "screenshot: capture of $title failed" >&2; exit 1; }
  echo "screenshot: wrote $file ($(identify -format '%wx%h' "$file"))"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  xdotool key Escape
  sleep 0.5
}
shots=$(dirname "$output")
shoot_dialog p "Program Options" "$shots/options-dialog.png"
shoot_dialog d "Edit Dictionary" "$shots/dictionary-editor.png"
