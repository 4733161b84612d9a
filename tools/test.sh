#!/usr/bin/env bash
# Set up and build everything with the tests, tools and benchmarks switched on
# (tools/setup.sh), then run every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

# The random player once more, in a build with AddressSanitizer and UBSan.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTREL_SANITIZE=ON \
      -DBUILD_TESTING=ON -DVOSTREL_BUILD_BENCH=OFF
cmake --build build-asan -j"$(nproc)" --target randomplay_tests
ctest --test-dir build-asan -R '^randomplay_tests$' --output-on-failure

ctest --test-dir build --output-on-failure -j"$(nproc)"
