#!/bin/sh
# under_window_manager.sh on a machine whose X server cannot start: it must report the test
# skipped (exit 77) with its reason, not run the program without a screen. The server is a
# stand-in that exits at once.
set -u
script=$1
program=$2
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$bin/Xvfb"
chmod +x "$bin/Xvfb"
output=$(PATH="$bin:$PATH" sh "$script" "$program" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 77 ] || ! echo "$output" | grep -q "^Skipped: "; then
  echo "expected a skip with its reason (exit 77), got exit $status"
  exit 1
fi
