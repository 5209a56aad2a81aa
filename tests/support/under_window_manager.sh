#!/bin/sh
# Runs a test program on a virtual X screen of 1280 x 1024 with a window manager (Openbox), so
# that window order, frames and placement are those of a real desktop. Exits 77, which CTest
# counts as skipped, with the reason, when no virtual X server or window manager is there or
# the server cannot be started. KVR_WITHOUT_WINDOW_MANAGER=1 leaves the window manager out: a
# bare X screen, as some desktops are.
set -u
for program in xvfb-run Xvfb xauth openbox; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "Skipped: $program is not installed (scripts/kvr installs it)."
    exit 77
  fi
done

marker=$(mktemp)
rm -f "$marker"
# -a takes the first free server number, and another one when that cannot start (another test
# took it at the same moment).
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -c '
  marker=$1; shift
  # xvfb-run runs the program even when no server number would start: only a server that
  # listens counts.
  screen=${DISPLAY#:}
  [ -S "/tmp/.X11-unix/X${screen%%.*}" ] || exit 1
  : >"$marker"
  if [ "${KVR_WITHOUT_WINDOW_MANAGER:-}" = 1 ]; then
    exec "$@"
  fi
  openbox >/dev/null 2>&1 &
  wm=$!
  "$@"
  status=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit "$status"' sh "$marker" "$@"
status=$?
if [ ! -e "$marker" ]; then
  echo "Skipped: the virtual X server could not be started."
  exit 77
fi
rm -f "$marker"
exit "$status"
