#!/usr/bin/env bash
# Sets up, builds both builds and runs the whole test suite in each, the
# thread tests under ThreadSanitizer, then every fuzz target briefly. Exits
# non-zero on any failure.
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

echo "== build-tsan (the tests labelled threads)"
bash scripts/build.sh build-tsan -j "$jobs" thread_tests
# The content is the same in every build: the thread tests read the normal
# build's instead of making it again under ThreadSanitizer, which takes
# minutes.
rm -rf build-tsan/content
ln -s ../build/content build-tsan/content
(cd build-tsan && ctest -L threads -FS content --output-on-failure -j "$jobs" --timeout 300)

echo "== build-fuzz"
bash scripts/build.sh build-fuzz -j "$jobs"
bash scripts/fuzz.sh
