#!/usr/bin/env bash
# Set up and build the game alone (tools/setup.sh game), then start it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh game
exec build/vostrel
