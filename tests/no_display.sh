#!/bin/sh
# Without a display it can reach, of whatever kind, the game says what it
# needs in one line and exits with 1 (never Qt's abort).
game=$1
n=600
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

failed=0
check() {  # name, then the environment changes for the game
  name=$1
  shift
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$game" 2>&1)
  status=$?
  problem=
  if [ "$status" -ne 1 ]; then problem="exit status $status, wanted 1"
  elif [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ]; then problem="more than one line"
  elif ! printf '%s' "$out" | grep -q "needs a desktop session.*xvfb-run"; then problem="no clear message"
  fi
  if [ -n "$problem" ]; then
    echo "$name: $problem"
    printf '%s\n' "$out" | sed 's/^/    /'
    failed=1
  else
    echo "$name: ok"
  fi
}

check "no display at all"
check "a local display with no server" DISPLAY=":$n"
check "a remote display that refuses" DISPLAY="127.0.0.1:$n"
check "the X11 platform asked for, no display" QT_QPA_PLATFORM=xcb
exit $failed
