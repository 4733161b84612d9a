#!/usr/bin/env bash
# Set up and build (tools/setup.sh), then run every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
