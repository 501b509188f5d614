#!/usr/bin/env bash
# Runs a command inside a headless Wayland session whose X clients go
# through Xwayland, as a player's Wayland desktop has them:
#
#   tests/e2e/run-wayland.sh sway|mutter|mutter-portal [--scale S [--layout logical|physical]] COMMAND [ARGS...]
#
# sway runs on the headless wlroots backend, mutter with --headless. The
# compositor and the command run as the unprivileged user nobody (sway
# refuses to run as root) inside namespaces of their own: mount (a private
# /tmp, so the X display number, its lock files and sockets are ours alone;
# a checkout or build tree under /tmp is bound back into it),
# IPC (the capture's shared memory), network (loopback only: the practice
# board's log server and the abstract X sockets), PID and UTS. Leaving the
# PID namespace ends everything started in it, even after a kill; before
# that, every process is stopped by its pid.
#
# The command gets DISPLAY (Xwayland), WAYLAND_DISPLAY and, under sway,
# SWAYSOCK. Exit status: the command's; 77 (skip) when the compositor or
# Xwayland is not installed or namespaces cannot be made.
# Needs the Debian packages sway, mutter, xwayland, dbus, x11-utils, iproute2.
#
# mutter-portal is mutter with what a GNOME session adds for screen sharing:
# PipeWire, WirePlumber and the desktop portal with its GNOME back end, the
# portal started by D-Bus activation once the session's variables are known
# to the bus. It needs pipewire, wireplumber, xdg-desktop-portal and
# xdg-desktop-portal-gnome as well.
#
# --scale (mutter only) gives the virtual monitor that scale, its mode grown
# so that the desktop keeps 1920 x 1300 logical pixels (--desktop WxH for
# another size), before any window shows (mutter_display.py, through
# mutter's display configuration). In
# --layout physical, the default, mutter lays monitors out in physical
# pixels; --layout logical is the layout of GNOME's fractional scaling,
# which mutter offers only with the experimental feature
# scale-monitor-framebuffer, set here before it starts.
set -u

usage() {
  echo "usage: $0 sway|mutter|mutter-portal [--scale S [--layout logical|physical] [--desktop WxH]] COMMAND [ARGS...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
compositor=$1
shift
scale=1
layout=physical
desktop=1920x1300
while [ $# -ge 2 ]; do
  case "$1" in
    --scale) scale=$2 ;;
    --layout) layout=$2 ;;
    --desktop) desktop=$2 ;;
    *) break ;;
  esac
  shift 2
done
[ $# -ge 1 ] || usage
case "$layout" in logical | physical) ;; *) usage ;; esac
[[ "$desktop" =~ ^[1-9][0-9]{2,3}x[1-9][0-9]{2,3}$ ]] || usage
if [ "$compositor" = sway ] && { [ "$scale" != 1 ] || [ "$layout" != physical ] || [ "$desktop" != 1920x1300 ]; }; then
  echo "run-wayland: --scale, --layout and --desktop are for mutter (sway's tests scale its output themselves)" >&2
  exit 2
fi
options=(--scale "$scale" --layout "$layout" --desktop "$desktop")
case "$compositor" in
  sway) tools=(sway swaymsg Xwayland xdpyinfo) ;;
  mutter) tools=(mutter dbus-daemon Xwayland xdpyinfo) ;;
  mutter-portal)
    tools=(mutter dbus-daemon Xwayland xdpyinfo pipewire wireplumber dbus-update-activation-environment
           /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gnome) ;;
  *) usage ;;
esac
self=$(readlink -f "$0")

stage=${QUILLRUSH_WAYLAND_STAGE:-outside}

if [ "$stage" = outside ]; then
  for tool in "${tools[@]}" unshare setpriv ip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is missing (scripts/install-deps installs it)"
      exit 77
    fi
  done
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: making the private namespaces needs root"
    exit 77
  fi
  if ! unshare --mount --ipc --net --pid --uts --fork true 2>/dev/null; then
    echo "skipped: this machine does not allow private namespaces (unshare failed)"
    exit 77
  fi
  # --kill-child: if this script is killed (a test timeout), the namespace's
  # first process dies and the kernel ends every process in it.
  unshare --mount --ipc --net --pid --uts --fork --kill-child --mount-proc --propagation private \
    env QUILLRUSH_WAYLAND_STAGE=namespace "$self" "$compositor" "${options[@]}" "$@"
  exit $?
fi

if [ "$stage" = namespace ]; then
  # Still root, now alone: loopback up, a private /tmp, then the unprivileged user.
  ip link set lo up || exit 1
  # A checkout, a build tree or a file named on the command line may live
  # under /tmp: the private /tmp would hide them. The old /tmp is bound to
  # /mnt (only in this mount namespace) while the new one is mounted, and each
  # of their folders right under it is bound back into the new one.
  keep=()
  for path in "$(dirname "$(dirname "$(dirname "$self")")")" "$PWD" "$@"; do
    case "$path" in
      /tmp/*) rest=${path#/tmp/}; keep+=("${rest%%/*}") ;;
    esac
  done
  if [ ${#keep[@]} -gt 0 ]; then
    mount --bind /tmp /mnt || exit 1
  fi
  mount -t tmpfs -o mode=1777,size=512m quillrush-tmp /tmp || exit 1
  for top in "${keep[@]}"; do
    [ -e "/tmp/$top" ] && continue
    if [ -d "/mnt/$top" ]; then
      mkdir "/tmp/$top" && mount --bind "/mnt/$top" "/tmp/$top" || exit 1
    fi
  done
  if [ ${#keep[@]} -gt 0 ]; then
    umount -l /mnt || exit 1
  fi
  # As on any desktop, the X socket folder is there before the compositor.
  mkdir -m 1777 /tmp/.X11-unix
  session=/tmp/session
  mkdir -p "$session/home" "$session/run"
  chmod 700 "$session/run"
  chown -R nobody:nogroup "$session"
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
    env -i PATH="$PATH" LANG=C.UTF-8 HOME="$session/home" XDG_RUNTIME_DIR="$session/run" \
    QUILLRUSH_WAYLAND_STAGE=user "$self" "$compositor" "${options[@]}" "$@"
fi

# As nobody, inside the namespaces.
source "$(dirname "$self")/processes.sh"
logdir=$(mktemp -d /tmp/quillrush-wayland.XXXXXX)

trap 'stop_started' EXIT
trap 'stop_started; exit 130' INT
trap 'stop_started; exit 143' TERM

compositor_pid=""

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# gives up at once when the compositor has ended.
wait_for() {
  local tenths=$(($1 * 10)) n
  shift
  for ((n = 0; n < tenths; n++)); do
    "$@" >/dev/null 2>&1 && return 0
    if [ -n "$compositor_pid" ] && ! kill -0 "$compositor_pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.1
  done
  return 1
}

fail() {
  echo "run-wayland: $1" >&2
  shift
  for log in "$@"; do
    [ -f "$log" ] && tail -n 30 "$log" >&2
  done
  exit 1
}

# Native Wayland windows float as well, at the size they ask for, so a
# native browser can be placed like an X one.
sway_native_config() {
  cat >>"$1" <<'EOF'
for_window [app_id=".*"] floating enable
EOF
}

first_socket() { ls "$1" 2>/dev/null | grep -E "$2" | head -n 1; }

# The media half of a GNOME session's screen sharing: PipeWire and its
# session manager, on the session bus the compositor uses.
start_pipewire() {
  pipewire >"$logdir/pipewire.log" 2>&1 &
  started+=("$!")
  wait_for 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "PipeWire did not come up" "$logdir/pipewire.log"
  wireplumber >"$logdir/wireplumber.log" 2>&1 &
  started+=("$!")
}

# The portal is started by the bus on its first use; it and its GNOME back
# end must find the compositor then, so the bus learns the session's
# variables first. The bus ends them when it ends (they quit with their
# connection), and leaving the PID namespace ends anything left.
announce_portal_session() {
  export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome
  dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE XDG_SESSION_DESKTOP XDG_RUNTIME_DIR HOME ||
    fail "the session bus did not take the session's variables" "$logdir/dbus.log"
}

start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
    >"$logdir/dbus.log" 2>&1 &
  started+=("$!")
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  wait_for 10 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not come up" "$logdir/dbus.log"
}

case "$compositor" in
  sway)
    # Floating windows keep the size and place their programs ask for, as
    # on a stacking desktop; no borders, no bar.
    cat >"$logdir/sway.conf" <<'EOF'
xwayland enable
output HEADLESS-1 mode 1920x1300 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
for_window [class=".*"] floating enable
EOF
    sway_native_config "$logdir/sway.conf"
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
      sway -c "$logdir/sway.conf" >"$logdir/compositor.log" 2>&1 &
    compositor_pid=$!
    started+=("$!")
    ;;
  mutter | mutter-portal)
    start_session_bus
    [ "$compositor" = mutter-portal ] && start_pipewire
    monitor=$(awk -v s="$scale" -v d="$desktop" 'BEGIN { split(d, wh, "x"); printf "%dx%d", wh[1] * s + 0.5, wh[2] * s + 0.5 }')
    settings=()
    if [ "$layout" = logical ]; then
      # mutter reads its experimental features once, at start; GLib's
      # keyfile settings back end needs no service.
      mkdir -p "$HOME/.config/glib-2.0/settings"
      printf '[org/gnome/mutter]\nexperimental-features=%s\n' "['scale-monitor-framebuffer']" \
        >"$HOME/.config/glib-2.0/settings/keyfile"
      settings=(GSETTINGS_BACKEND=keyfile)
    fi
    env "${settings[@]}" mutter --headless --wayland --virtual-monitor "$monitor" >"$logdir/compositor.log" 2>&1 &
    compositor_pid=$!
    started+=("$!")
    ;;
esac

wait_for 20 sh -c "ls '$XDG_RUNTIME_DIR' | grep -qE '^wayland-[0-9]+\$'" ||
  fail "$compositor did not come up" "$logdir/compositor.log"
WAYLAND_DISPLAY=$(first_socket "$XDG_RUNTIME_DIR" '^wayland-[0-9]+$')
export WAYLAND_DISPLAY
if [ "$compositor" != sway ] && { [ "$scale" != 1 ] || [ "$layout" != physical ]; }; then
  display_tool=$(dirname "$self")/mutter_display.py
  wait_for 20 python3 "$display_tool" show || fail "mutter's display configuration did not answer" \
    "$logdir/compositor.log"
  python3 "$display_tool" set "$scale" "$layout" >"$logdir/display.log" 2>&1 ||
    fail "the monitor did not take scale $scale ($layout)" "$logdir/display.log" "$logdir/compositor.log"
  echo "run-wayland: $(cat "$logdir/display.log")"
fi
# The compositor picks the X display number; in this private /tmp its socket is the only one.
wait_for 20 sh -c "ls /tmp/.X11-unix 2>/dev/null | grep -qE '^X[0-9]+\$'" ||
  fail "$compositor offers no X display" "$logdir/compositor.log"
DISPLAY=:$(first_socket /tmp/.X11-unix '^X[0-9]+$' | tr -d X)
export DISPLAY
if [ "$compositor" != sway ]; then
  # mutter's Xwayland admits the holders of the cookie it wrote.
  wait_for 10 sh -c "ls '$XDG_RUNTIME_DIR'/.mutter-Xwaylandauth.*" ||
    fail "mutter wrote no X authority file" "$logdir/compositor.log"
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
  export XAUTHORITY
fi
# Xwayland starts on the first X client.
wait_for 30 xdpyinfo || fail "Xwayland did not answer on $DISPLAY" "$logdir/compositor.log"
if [ "$compositor" = sway ]; then
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1)
  export SWAYSOCK
  [ -n "$SWAYSOCK" ] || fail "sway's IPC socket is missing" "$logdir/compositor.log"
fi

[ "$compositor" = mutter-portal ] && announce_portal_session
echo "run-wayland: $compositor, WAYLAND_DISPLAY=$WAYLAND_DISPLAY, DISPLAY=$DISPLAY (Xwayland)"
"$@" &
started+=("$!")
wait "$!"
