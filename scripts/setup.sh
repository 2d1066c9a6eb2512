#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks
# need. Quiet and idempotent: does nothing when all are there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev            # fuzz and ThreadSanitizer builds
  libsdl2-dev                         # window, GL context, input, audio, timer
  libgl1-mesa-dev libgl1-mesa-dri libegl-dev  # OpenGL through Mesa (llvmpipe)
  libfreetype-dev libfontconfig-dev fonts-dejavu-core  # glyphs
  libxkbcommon-dev xkb-data           # keyboard layout
  libvorbis-dev libogg-dev            # Ogg Vorbis
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  zlib1g-dev                          # the reference of the archive decoders' benchmark
  liblzma-dev                         # the reference of the range decoder's benchmark
  libsquish-dev                       # the reference of the DXT encoder's benchmark
  xvfb xauth                          # the tests on X11: the smoke test, the game's window
  libx11-dev                          # reading the game's window back from the X server
  libespeak-ng-dev espeak-ng-data     # mkcontent speaks the commentary takes
  linux-perf                          # profiling the benchmarks (perf record -g)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: missing packages; install them with:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
