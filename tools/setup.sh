#!/usr/bin/env bash
# usage: bash tools/setup.sh [game]
# Installs what is missing from Debian's packages (through sudo unless run as
# root), then configures and builds in build/.
#   bash tools/setup.sh          everything the tests need: the game, the tests, the tools
#                                and the benchmarks, configured afresh and built
#   bash tools/setup.sh game     the game alone: its packages only; build/ is configured
#                                the first time and after that only built (--target vostrel)
set -euo pipefail
source "$(dirname "$0")/usage.sh"
answer_options "$@"
(($# <= 1)) || refuse "one argument at most"
mode=${1:-all}
case "$mode" in
  all|game) ;;
  *) refuse "no such part: $mode" ;;
esac
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libsdl2-mixer-dev libxcb1-dev
          fonts-comic-neue fonts-liberation2)
if [ "$mode" = all ]; then
  packages+=(libgtest-dev libbenchmark-dev
             # the desktop test: a virtual X server, a window manager, and tools to drive and read them
             xvfb openbox x11-utils xdotool imagemagick)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi

if [ "$mode" = game ]; then
  # A configured build/ re-runs CMake by itself when a CMakeLists.txt changes;
  # configuring it again on every start would only cost time. A configure that
  # stopped before writing the build files is tried again.
  if [ ! -f build/CMakeCache.txt ] || { [ ! -f build/Makefile ] && [ ! -f build/build.ninja ]; }; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build -j"$(nproc)" --target vostrel
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=ON -DVOSTREL_BUILD_TOOLS=ON -DVOSTREL_BUILD_BENCH=ON
  cmake --build build -j"$(nproc)"
fi
