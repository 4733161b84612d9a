#!/usr/bin/env bash
# Installs what the game needs from Debian's packages (only what is missing),
# then configures and builds it in build/ with the tests, tools and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libsdl2-mixer-dev libxcb1-dev
          libgtest-dev libbenchmark-dev fonts-comic-neue fonts-liberation2
          # the desktop test: a virtual X server, a window manager, and tools to drive and read them
          xvfb openbox x11-utils xdotool imagemagick)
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

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBUILD_TESTING=ON -DVOSTREL_BUILD_TOOLS=ON -DVOSTREL_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"
