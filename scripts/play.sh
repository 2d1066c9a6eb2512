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
# The content is made again only when the tool changed; it has a folder of
# its own (build/content is the tests').
content=build/play/content
if [ ! -f build/play/.made ] || [ build/bin/mkcontent -nt build/play/.made ]; then
  build/bin/mkcontent "$content"
  touch build/play/.made
fi
export VARNO2006_PFAD="$PWD/$content"
exec build/bin/kandrell2006 -f "$@"
