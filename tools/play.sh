#!/usr/bin/env bash
# Set up and build (tools/setup.sh), then start the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
exec build/vostrel
