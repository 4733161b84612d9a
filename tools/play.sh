#!/usr/bin/env bash
# usage: bash tools/play.sh
# Sets up and builds the game alone in build/ (tools/setup.sh game: it installs
# what the game needs from Debian's packages first), then starts it. Takes no
# arguments.
set -euo pipefail
source "$(dirname "$0")/usage.sh"
answer_options "$@"
(($# == 0)) || refuse "no arguments taken"
cd "$(dirname "$0")/.."
bash tools/setup.sh game
exec build/vostrel
