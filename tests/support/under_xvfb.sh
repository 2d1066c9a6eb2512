#!/usr/bin/env bash
# Runs the command under an X server of its own (xvfb-run, which takes the
# next free display when one is in use) with a screen of 1024x768 at 24
# bits, and gives its exit code. Exits 77 (skipped) when xvfb-run is
# missing.
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is missing (scripts/setup.sh installs xvfb and xauth)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
