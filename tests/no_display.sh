#!/bin/sh
# Without any display the game says what it needs, in one line, and exits with 1.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "exit status $status, wanted 1"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "more than one line"; exit 1; }
printf '%s' "$out" | grep -q "needs a desktop session.*xvfb-run" || { echo "no clear message"; exit 1; }
