#!/usr/bin/env bash
# Sets up, builds, makes the content and starts the game in a window.
# Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -j "$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display (DISPLAY or WAYLAND_DISPLAY) to open the game's window on" >&2
  exit 1
fi
if [ -x build/bin/mkcontent ]; then
  build/bin/mkcontent build/content
  export VARNO2006_PFAD="$PWD/build/content"
fi
exec build/bin/kandrell2006 -f "$@"
