#!/usr/bin/env bash
# Configures and builds one build folder: build (default), build-asan,
# build-tsan or build-fuzz. Extra arguments go to ninja (targets).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-build}
shift || true
case "$kind" in
  build)      opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  build-asan) opts=(-DCMAKE_BUILD_TYPE=Debug -DKANDRELL_SANITIZE=ON -DKANDRELL_BENCH=OFF) ;;
  build-tsan) opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKANDRELL_TSAN=ON
                    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  build-fuzz) opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKANDRELL_FUZZ=ON
                    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build: unknown build folder $kind" >&2; exit 2 ;;
esac
if [ ! -f "$kind/build.ninja" ]; then
  cmake -S . -B "$kind" -G Ninja "${opts[@]}" >/dev/null
fi
cmake --build "$kind" -- "$@"
