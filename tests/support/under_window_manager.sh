#!/bin/sh
# Runs a test program on a virtual X screen of 1280 x 1024 with a window manager (Openbox), so
# that window order, frames and placement are those of a real desktop. Exits 77, which CTest
# counts as skipped, with the reason, when no virtual X server or window manager is there or
# the server cannot be started.
set -u
for program in xvfb-run Xvfb xauth openbox; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "Skipped: $program is not installed (scripts/kvr installs it)."
    exit 77
  fi
done

marker=$(mktemp)
# A server number that another test takes at the same moment fails the start: tried anew.
for attempt in 1 2 3; do
  rm -f "$marker"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -c '
    marker=$1; shift
    : >"$marker"
    openbox >/dev/null 2>&1 &
    wm=$!
    "$@"
    status=$?
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    exit "$status"' sh "$marker" "$@"
  status=$?
  [ -e "$marker" ] && break
  sleep "$attempt"
done
if [ ! -e "$marker" ]; then
  echo "Skipped: the virtual X server could not be started."
  exit 77
fi
rm -f "$marker"
exit "$status"
