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
# The content is made again only when the tool changed.
if [ ! -f build/content/.made ] || [ build/bin/mkcontent -nt build/content/.made ]; then
  build/bin/mkcontent build/content
  touch build/content/.made
fi
export VARNO2006_PFAD="$PWD/build/content"
exec build/bin/kandrell2006 -f "$@"
