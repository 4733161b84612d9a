#!/usr/bin/env bash
# usage: bash tools/test.sh
# Sets up and builds everything in build/ with the tests, tools and benchmarks
# switched on (tools/setup.sh: it installs what is missing from Debian's
# packages first), then runs every test, headless. On the way it also builds
# build-asan/, with AddressSanitizer and UBSan, and runs the random player's
# test there. Takes no arguments.
set -euo pipefail
source "$(dirname "$0")/usage.sh"
answer_options "$@"
(($# == 0)) || refuse "no arguments taken"
cd "$(dirname "$0")/.."
bash tools/setup.sh

# The random player once more, in a build with AddressSanitizer and UBSan.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTREL_SANITIZE=ON \
      -DBUILD_TESTING=ON -DVOSTREL_BUILD_BENCH=OFF
cmake --build build-asan -j"$(nproc)" --target randomplay_tests
ctest --test-dir build-asan -R '^randomplay_tests$' --output-on-failure

ctest --test-dir build --output-on-failure -j"$(nproc)"
