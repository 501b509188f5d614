#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb (1920x1300, 24 bits), openbox
# as the window manager and trayer as the notification area, the way a
# desktop user has them. Every process it starts is stopped by its pid when
# it exits, whether the command passed, failed or was interrupted.
#
#   tests/e2e/run-e2e.sh ctest --test-dir build -L e2e --output-on-failure
#   tests/e2e/run-e2e.sh --wm xfwm4 COMMAND...   xfwm4 with its compositor on
#
# Needs the Debian packages xvfb, openbox, trayer, x11-utils and xdotool
# (and xfwm4 for --wm xfwm4).
set -u

wm=openbox
if [ "${1:-}" = "--wm" ]; then
  wm=${2:-}
  shift 2 || true
fi
case "$wm" in
  openbox | xfwm4) ;;
  *) echo "run-e2e: unknown window manager '$wm' (openbox, xfwm4)" >&2; exit 2 ;;
esac
if [ $# -eq 0 ]; then
  echo "usage: $0 [--wm openbox|xfwm4] COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in Xvfb "$wm" trayer xdpyinfo xprop xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run-e2e: $tool is missing (apt-get install xvfb $wm trayer x11-utils xdotool)" >&2
    exit 2
  fi
done

source "$(dirname "$0")/processes.sh"
logdir=$(mktemp -d "${TMPDIR:-/tmp}/quillrush-e2e.XXXXXX")

stop_all() {
  stop_started
  rm -rf "$logdir"
}
trap 'stop_all' EXIT
trap 'stop_all; exit 130' INT
trap 'stop_all; exit 143' TERM

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
  local tenths=$(($1 * 10)) n
  shift
  for ((n = 0; n < tenths; n++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A display nobody uses: no lock file and no socket. Another run may take the
# same number between the test and Xvfb's start, so a display whose Xvfb
# dies at once is given up and the next number is tried.
# Big enough for a 1600x1200 browser window with its frame and the tray.
screen=${QUILLRUSH_E2E_SCREEN:-1920x1300x24}
display=""
for n in $(seq 91 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset >"$logdir/xvfb.log" 2>&1 &
  pid=$!
  if wait_for 10 xdpyinfo -display ":$n" && kill -0 "$pid" 2>/dev/null; then
    started+=("$pid")
    display=":$n"
    break
  fi
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
if [ -z "$display" ]; then
  echo "run-e2e: could not start Xvfb on any of :91 to :140" >&2
  cat "$logdir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=$display

if [ "$wm" = openbox ]; then
  # QUILLRUSH_OPENBOX_CONFIG: an rc.xml of the caller's (the screenshot tool
  # trims the title bar's buttons so whole titles show).
  openbox --sm-disable ${QUILLRUSH_OPENBOX_CONFIG:+--config-file "$QUILLRUSH_OPENBOX_CONFIG"} \
    >"$logdir/wm.log" 2>&1 &
else
  # xfwm4 reads its settings through xfconfd on a session bus: a private bus
  # and HOME give it the shipped defaults, whatever the user's own are.
  mkdir -p "$logdir/home"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$logdir/bus" >"$logdir/bus.log" 2>&1 &
  started+=("$!")
  if ! wait_for 10 test -s "$logdir/bus"; then
    echo "run-e2e: the session bus for xfwm4 did not come up" >&2
    exit 1
  fi
  env NO_AT_BRIDGE=1 HOME="$logdir/home" XDG_CONFIG_HOME="$logdir/home/.config" DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$logdir/bus")" \
    xfwm4 --compositor=on --vblank=off --sm-client-disable >"$logdir/wm.log" 2>&1 &
fi
started+=("$!")
if ! wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  echo "run-e2e: $wm did not come up" >&2
  cat "$logdir/wm.log" >&2
  exit 1
fi
if [ "$wm" = xfwm4 ] && ! wait_for 10 python3 "$(dirname "$0")/compositor_check.py"; then
  echo "run-e2e: xfwm4 runs without its compositor" >&2
  cat "$logdir/wm.log" >&2
  exit 1
fi

trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true --transparent false \
  >"$logdir/trayer.log" 2>&1 &
started+=("$!")
if ! wait_for 10 xdotool search --class trayer; then
  echo "run-e2e: trayer did not come up" >&2
  cat "$logdir/trayer.log" >&2
  exit 1
fi

echo "run-e2e: DISPLAY=$DISPLAY (Xvfb, $wm, trayer)"
# In the background so that a signal reaches the traps at once; the command
# is stopped with the rest.
"$@" &
started+=("$!")
wait "$!"
