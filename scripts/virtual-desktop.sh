# Sourced by the scripts: when there is no display, starts a virtual one with a window manager
# that has a notification area (icewm), and stops them when the calling script ends.
start_virtual_desktop() {
  if [ -n "${DISPLAY:-}" ]; then
    return
  fi
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  VIRTUAL_X_PID=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  icewm >/dev/null 2>&1 &
  VIRTUAL_WM_PID=$!
  trap stop_virtual_desktop EXIT
  # The window manager is ready once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
    sleep 0.1
  done
  echo "virtual desktop: the window manager did not start" >&2
  return 1
}

stop_virtual_desktop() {
  [ -n "${VIRTUAL_WM_PID:-}" ] && kill "$VIRTUAL_WM_PID" 2>/dev/null || true
  [ -n "${VIRTUAL_X_PID:-}" ] && kill "$VIRTUAL_X_PID" 2>/dev/null || true
}
