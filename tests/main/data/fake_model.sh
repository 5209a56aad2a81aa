#!/bin/sh
# A stand-in growth model for tests, steered by files in its folder (the working directory):
# fake_delay (seconds to sleep), fake_output (copied to the output file the paths file
# names; without it nothing is written) and fake_status (the exit status). Every start adds
# a line to fake_starts.log.
echo started >> fake_starts.log
if [ -f fake_delay ]; then sleep "$(cat fake_delay)"; fi
if [ -f fake_output ]; then
  out=$(sed -n 2p _PATHINF.TMP | tr -d '\r')
  cat fake_output > "$out"
fi
if [ -f fake_status ]; then exit "$(cat fake_status)"; fi
exit 0
