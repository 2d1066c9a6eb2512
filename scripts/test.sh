#!/usr/bin/env bash
# Sets up, builds both builds and runs the whole test suite in each, then
# every fuzz target briefly. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)

bash scripts/setup.sh
for kind in build build-asan; do
  echo "== $kind"
  bash scripts/build.sh "$kind" -j "$jobs"
  (cd "$kind" && ctest --output-on-failure -j "$jobs" --timeout 300)
done

echo "== build-fuzz"
bash scripts/build.sh build-fuzz -j "$jobs"
bash scripts/fuzz.sh
