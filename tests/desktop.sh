#!/usr/bin/env bash
# The real game on a desktop with a window manager, as a player meets it: a
# virtual X server of its own (Xvfb, on a display number it finds free), the
# openbox window manager, and a records folder of its own. Windows are read
# back with xwininfo/xprop and driven with xdotool; every step waits for the
# window or state it needs, with a time limit, never for a fixed time.
#
#   desktop.sh GAME
set -uo pipefail
game=$(realpath "$1")
for tool in Xvfb openbox xdotool xprop xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/setup.sh"; exit 1; }
done

work=$(mktemp -d)
started=()  # every process this test starts, stopped at the end
cleanup() {
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { echo "FAIL: $*"; exit 1; }

# wait_for SECONDS COMMAND...: true once COMMAND succeeds, false when time is up.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# ---- the desktop ---------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
started+=("$xvfb")
wait_for 20 test -s "$work/display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
mkdir -p "$work/openbox-config" "$work/cache"
XDG_CONFIG_HOME="$work/openbox-config" XDG_CACHE_HOME="$work/cache" openbox >"$work/openbox.log" 2>&1 &
started+=("$!")
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for 20 wm_up || die "openbox did not start"
echo "desktop on $DISPLAY with openbox"

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
# The game's lock outside the records folder goes here, not into the machine's /tmp.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# ---- reading windows -------------------------------------------------------------
# window PID TITLE: the visible window of PID whose title matches TITLE
window() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1; }
gone() { [ -z "$(window "$1" "$2")" ]; }
# found VAR PID TITLE: true once that window is there, its id in VAR
found() {
  local w
  w=$(window "$2" "$3")
  [ -n "$w" ] && printf -v "$1" '%s' "$w"
}
# client WINDOW: "x y width height" of the client area on the screen
client() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
# extents WINDOW: "left right top bottom" of its frame, nothing before it is framed
extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= \([0-9, ]*\)$/\1/p' | tr -d ,; }
title() { xprop -notype -id "$1" "$2" 2>/dev/null; }
# empty_title WINDOW PROPERTY: set, and empty (xprop writes nothing or "")
empty_title() {
  local t
  t=$(title "$1" "$2")
  [ "$t" = "$2 = " ] || [ "$t" = "$2 = \"\"" ]
}
# framed WINDOW: its client area into c, its frame extents into e; false until it is framed
framed() {
  read -r -a c <<<"$(client "$1")"
  read -r -a e <<<"$(extents "$1")"
  [ ${#e[@]} -eq 4 ]
}
exited() { [ ! -e "/proc/$1" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
state_is() { [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = "$2" ]; }

# ---- the game ----------------------------------------------------------------------
# start_game RECORDS [WRAPPER...]: starts the game on RECORDS as its config
# folder; sets $pid, and $main once its table is on screen.
start_game() {
  local records=$1
  shift
  XDG_CONFIG_HOME="$records" "$@" "$game" >>"$work/game.log" 2>&1 &
  pid=$!
  started+=("$pid")
  main=
  wait_for 30 found main "$pid" "Current Player"
}
# Where the centre of a control of the table, given by its place in twips, lies
# on the screen.
table_point() {  # left top width height (twips) -> "x y" of its centre
  local c
  read -r -a c <<<"$(client "$main")"
  local menu=$((c[3] - 564))  # the table is 8460 twips tall; the menu bar above it
  echo $((c[0] + ($1 + $3 / 2) / 15)) $((c[1] + menu + ($2 + $4 / 2) / 15))
}
coins() {  # inserts N coins by clicking COINS
  local at
  read -r -a at <<<"$(table_point 10400 100 1500 1050)"
  for ((i = 0; i < $1; i++)); do xdotool mousemove "${at[0]}" "${at[1]}" click 1; done
}
# open_window VAR TITLE KEYS...: presses KEYS on the table until the game's
# window TITLE is up, its id in VAR. Qt may still be taking the focus back from
# a window just closed when the keys come, and then it drops them.
open_window() {
  local var=$1 name=$2 attempt
  shift 2
  for attempt in 1 2 3; do
    xdotool windowactivate --sync "$main" key "$@"
    wait_for 10 found "$var" "$pid" "$name" && return 0
    xdotool key Escape  # leaves a menu bar that took the Alt and lost the rest
  done
  return 1
}
# close_with PID TITLE KEY: presses KEY on that window of PID until it is gone
close_with() {
  local owner=$1 name=$2 key=$3 w attempt
  for attempt in 1 2 3; do
    w=$(window "$owner" "$name")
    [ -n "$w" ] || return 0
    xdotool windowactivate --sync "$w" key "$key"
    wait_for 10 gone "$owner" "$name" && return 0
  done
  return 1
}
# The menu bar's "Options" has no access key: Alt, then three to the right.
options_keys=(alt Right Right Right Return)
# options_ok: clicks "O.K. Close and save changes" and waits for the window to go
options_ok() {
  local options= at
  wait_for 20 found options "$pid" "Vostrel Options" || return 1
  read -r -a at <<<"$(client "$options")"
  xdotool mousemove $((at[0] + (4620 + 2895 / 2) / 15)) $((at[1] + (120 + 3600 + 375 / 2) / 15)) click 1
  wait_for 20 gone "$pid" "Vostrel Options"
}
# Opens and closes the help box: once it is up, the game has handled every
# click and key before it.
settled() {
  local box=
  open_window box "^$" alt+h || return 1
  close_with "$pid" "^$" Return
}
# ends PID within SECONDS, its exit status in $status
ends_within() {
  wait_for "$2" exited "$1" || return 1
  wait "$1"
  status=$?
}
# A copy on RECORDS runs already. second_copy_refused RECORDS WHAT [WRAPPER...]:
# a second copy says it is already running, opens no table, ends with status 1
# and leaves the records as they were, wherever a symlink there leads.
second_copy_refused() {
  local records=$1 what=$2 before after box= second
  shift 2
  status=
  before=$(cd "$records" && find -L . -type f -exec md5sum {} + | sort)
  XDG_CONFIG_HOME="$records" "$@" "$game" >>"$work/game.log" 2>&1 &
  second=$!
  started+=("$second")
  if ! wait_for 20 found box "$second" "Slot_Vostrel"; then
    fail "$what: the second copy showed no message"
    return
  fi
  [ -z "$(window "$second" "Current Player")" ] || fail "$what: the second copy opened a table"
  close_with "$second" "Slot_Vostrel" Return
  if ! ends_within "$second" 10 || [ "$status" -ne 1 ]; then
    fail "$what: the second copy did not end with status 1 (status ${status:-still running})"
    return
  fi
  after=$(cd "$records" && find -L . -type f -exec md5sum {} + | sort)
  if [ "$after" = "$before" ]; then
    echo "$what: said it is running, status 1, records untouched"
  else
    fail "$what: the second copy changed the records: $before -> $after"
  fi
}
bank_of() { sed -n 's/^bank=//p' "$1/Marvet/Marvet.ini" 2>/dev/null; }
# holds_records WHAT RECORDS BANK SECOND_COPIES [WRAPPER...]: a first copy on
# RECORDS takes two coins and stores them from the options window (the stored
# bank is then BANK); SECOND_COPIES, a function, starts the copies that must
# be refused meanwhile; the first then takes one coin more and ends on
# SIGTERM with it stored (BANK + 5).
holds_records() {
  local what=$1 records=$2 bank=$3 second_copies=$4 first
  shift 4
  if ! start_game "$records" "$@"; then
    fail "$what: the first copy did not open: $(tail -5 "$work/game.log")"
    return
  fi
  first=$pid
  coins 2
  settled || fail "$what: the first copy did not take the coins"
  options=
  open_window options "Vostrel Options" "${options_keys[@]}" && options_ok ||
    fail "$what: the options window did not open and close"
  [ "$(bank_of "$records")" = "$bank" ] ||
    fail "$what: the first copy kept no record (bank '$(bank_of "$records")')"
  "$second_copies"
  coins 1
  settled || fail "$what: the first copy did not take the coins after the second"
  kill -TERM "$first"
  if ends_within "$first" 5 && [ "$(bank_of "$records")" = $((bank + 5)) ]; then
    echo "$what: the first copy ended with its coins in the record (bank=$((bank + 5)))"
  else
    fail "$what: stored bank '$(bank_of "$records")', wanted $((bank + 5))"
  fi
}

# ---- stacking ------------------------------------------------------------------------
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
iconic() { [ "$(wm_state "$1")" = Iconic ]; }
both_iconic() { iconic "$1" && iconic "$2"; }
both_normal() { [ "$(wm_state "$1")" = Normal ] && [ "$(wm_state "$2")" = Normal ]; }
on_top() { [ "$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[#,] //')" = "$(printf '0x%x' "$1")" ]; }
active_is() { [ "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed 's/.*# //')" = "$(printf '0x%x' "$1")" ]; }
skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
click_erase() {  # ERASE, which a disabled table ignores
  local at
  read -r -a at <<<"$(table_point 1020 6840 1500 1050)"
  xdotool mousemove "${at[0]}" "${at[1]}" click 1
}
# keeps_above SIDE WHAT: SIDE, a window that disables the table, stays above
# the table when the player clicks it, and takes the keyboard from that click;
# minimising SIDE takes the table along, so that no disabled table is ever
# left on screen on its own. Bringing the table back brings SIDE back above it.
keeps_above() {
  local side=$1 what=$2
  click_erase
  if wait_for 10 active_is "$side" && on_top "$side"; then
    echo "$what: stays above the table clicked under it, and takes the keyboard"
  else
    fail "$what: after a click on the table, active $(xprop -root _NET_ACTIVE_WINDOW), stacking $(xprop -root _NET_CLIENT_LIST_STACKING)"
  fi
  xdotool windowminimize "$side"
  if wait_for 10 both_iconic "$side" "$main"; then
    echo "$what: minimised, and the table with it"
  else
    fail "$what: minimised; table $(wm_state "$main"), $what $(wm_state "$side")"
  fi
  xdotool windowactivate "$main"
  if wait_for 10 both_normal "$side" "$main" && wait_for 10 on_top "$side"; then
    echo "$what: back with the table, above it"
  else
    fail "$what: table $(wm_state "$main"), $what $(wm_state "$side"), stacking $(xprop -root _NET_CLIENT_LIST_STACKING)"
  fi
}

transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p'; }
# all_in STATE WINDOW...: every WINDOW is in that WM_STATE
all_in() {
  local state=$1 w
  shift
  for w; do [ "$(wm_state "$w")" = "$state" ] || return 1; done
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# closed WINDOW: destroyed or withdrawn; a minimised window is not closed
closed() { [ -z "$(wm_state "$1")" ] || [ "$(wm_state "$1")" = Withdrawn ]; }
# goes_with BOX OWNER WHAT [BELOW...]: the message box BOX is transient for
# OWNER, the window it speaks for; minimising BOX takes OWNER and the windows
# BELOW it down too, so that none is left on screen waiting for a box unseen,
# and bringing the table back brings BOX back on top, with the keyboard.
goes_with() {
  local box=$1 owner=$2 what=$3
  shift 3
  if [ "$(transient_for "$box")" = "$(printf '0x%x' "$owner")" ]; then
    echo "$what: transient for the window it speaks for"
  else
    fail "$what: transient for '$(transient_for "$box")', wanted $(printf '0x%x' "$owner")"
  fi
  xdotool windowminimize "$box"
  if wait_for 10 all_in Iconic "$box" "$owner" "$@"; then
    echo "$what: minimised, and the windows below it with it"
  else
    fail "$what: minimised; $what $(wm_state "$box"), its window $(wm_state "$owner"), table $(wm_state "$main")"
  fi
  xdotool windowactivate "$main"
  if wait_for 10 all_in Normal "$box" "$owner" "$@" && wait_for 10 on_top "$box" && wait_for 10 active_is "$box"; then
    echo "$what: back with the table, on top, with the keyboard"
  else
    fail "$what: table brought back; $what $(wm_state "$box"), its window $(wm_state "$owner"), active $(xprop -root _NET_ACTIVE_WINDOW)"
  fi
}
# closes_on_key BOX KEY WHAT: KEY typed, with no window activated for it, closes BOX
closes_on_key() {
  xdotool key "$2"
  if wait_for 10 closed "$1"; then
    echo "$3: $2 typed closes it"
  else
    fail "$3: $2 typed left it open (active $(xprop -root _NET_ACTIVE_WINDOW))"
    xdotool windowactivate --sync "$1" key "$2"
  fi
}

# ==== frames and titles =============================================================
records="$work/frames"
mkdir -p "$records"
start_game "$records" || die "the table did not open: $(cat "$work/game.log")"

frame_at_corner() { framed "$main" && [ $((c[0] - e[0])) -eq 0 ] && [ $((c[1] - e[2])) -eq 0 ] && [ "${e[2]}" -gt 0 ]; }
if wait_for 10 frame_at_corner; then
  echo "main window: frame $(extents "$main"), client at ${c[0]},${c[1]}: frame at 0,0, title bar on screen"
else
  fail "main window: client $(client "$main"), frame extents '$(extents "$main")'; wanted its frame at 0,0"
fi

settled || fail "help box did not come and go"
help=
if open_window help "^$" alt+h; then
  if empty_title "$help" _NET_WM_NAME && empty_title "$help" WM_NAME; then
    echo "help box: empty title (_NET_WM_NAME and WM_NAME)"
  else
    fail "help box title: $(title "$help" _NET_WM_NAME), $(title "$help" WM_NAME)"
  fi
  close_with "$pid" "^$" Return || fail "help box stayed"
else
  fail "no help box"
fi

sheet=
open_window sheet "Payout  Schedule" alt+p || die "no pay sheet"
centred() {
  framed "$sheet" || return 1
  ow=$((c[2] + e[0] + e[1])) oh=$((c[3] + e[2] + e[3])) fx=$((c[0] - e[0])) fy=$((c[1] - e[2]))
  dx=$((fx - (1280 - ow) / 2)) dy=$((fy - (1024 - oh) / 2))
  ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
if wait_for 10 centred; then
  echo "pay sheet: outer ${ow}x${oh}, frame at $fx,$fy: centred (off by $dx,$dy)"
else
  fail "pay sheet: client ${c[*]}, extents ${e[*]:-none}: frame off centre by ${dx:-?},${dy:-?}"
fi
skips_taskbar "$sheet" && ! skips_taskbar "$main" || fail "pay sheet out of the taskbar and the table in it: wanted both"
xdotool windowminimize "$sheet"
wait_for 10 iconic "$sheet" || fail "pay sheet: not minimised"
xdotool windowactivate --sync "$main" key alt+p
if wait_for 10 both_normal "$sheet" "$main" && wait_for 10 on_top "$sheet"; then
  echo "pay sheet: minimised, then brought back on top by Payout Schedule"
else
  fail "pay sheet: after Payout Schedule it is $(wm_state "$sheet"), stacking $(xprop -root _NET_CLIENT_LIST_STACKING)"
fi
read -r -a at <<<"$(client "$sheet")"
xdotool mousemove $((at[0] + (2100 + 2205 / 2) / 15)) $((at[1] + (3270 + 435 / 2) / 15)) click 1
wait_for 20 gone "$pid" "Payout  Schedule" || fail "close pay sheet did not close it"

about=
open_window about "About slot_vostrel" alt+a || die "no about box"
tall() { framed "$about" && outer=$((c[3] + e[2] + e[3])) && [ "$outer" -eq 123 ]; }
if wait_for 10 tall; then
  echo "about box: client ${c[2]}x${c[3]} at ${c[0]},${c[1]}, ${outer} px tall outside"
else
  fail "about box: client ${c[*]}, extents ${e[*]:-none}: ${outer:-?} px tall outside, wanted 123"
fi
skips_taskbar "$about" || fail "about box: in the taskbar"
keeps_above "$about" "about box"
click_erase
# Esc typed, with no window activated for it
if wait_for 10 active_is "$about" && xdotool key Escape && wait_for 10 gone "$pid" "About slot_vostrel"; then
  echo "about box: Esc typed after a click on the table closes it"
else
  fail "about box: Esc typed after a click on the table left it open (active $(xprop -root _NET_ACTIVE_WINDOW))"
fi
close_with "$pid" "About slot_vostrel" Escape || fail "Esc did not close the about box"

options=
open_window options "Vostrel Options" "${options_keys[@]}" || die "no options window"
read -r -a c <<<"$(client "$options")"
if [ "${c[0]},${c[1]}" = "62,87" ]; then
  echo "options window: client area at 62,87"
else
  fail "options window: client area at ${c[0]},${c[1]}, wanted 62,87"
fi
keeps_above "$options" "options window"
options_ok || fail "O.K. did not close the options window"
kill -TERM "$pid"
ends_within "$pid" 5 || fail "the first game did not end on SIGTERM"

# ==== message boxes ==================================================================
# Each box is transient for the window it speaks for: the table, or the about
# box or options window it comes from. No browser on the PATH: the about box's
# link fails, honestly, and says so in a box.
records="$work/boxes"
mkdir -p "$records" "$work/no-browser"
if start_game "$records" env -u BROWSER -u DEFAULT_BROWSER PATH="$work/no-browser"; then
  box=
  if open_window box "^$" alt+h; then
    goes_with "$box" "$main" "help box"
    coins 1
    if wait_for 10 active_is "$box" && viewable "$box"; then
      echo "help box: a click on COINS while it is up leaves the keyboard with it"
    else
      fail "help box: after a click on COINS, active $(xprop -root _NET_ACTIVE_WINDOW)"
    fi
    closes_on_key "$box" Return "help box"
  else
    fail "boxes: no help box"
  fi

  box=
  read -r -a at <<<"$(table_point 3000 7500 1455 435)"  # PLAY 1, no spots marked
  xdotool mousemove "${at[0]}" "${at[1]}" click 1
  if wait_for 10 found box "$pid" "^$"; then
    goes_with "$box" "$main" "refusal box"
    closes_on_key "$box" Return "refusal box"
  else
    fail "boxes: PLAY 1 without spots showed no refusal"
  fi

  # The pay sheet stays up when the table goes down with a box, and the box
  # blocks it: the desktop hands the pay sheet the keyboard, and with it the
  # box comes back rather than leave the pay sheet deaf.
  sheet= box=
  if open_window sheet "Payout  Schedule" alt+p && open_window box "^$" alt+h; then
    xdotool windowminimize "$box"
    if wait_for 10 all_in Normal "$box" "$main" && wait_for 10 on_top "$box" && wait_for 10 active_is "$box"; then
      echo "pay sheet: a box minimised over it comes back, with the keyboard"
    else
      fail "pay sheet: box $(wm_state "$box"), table $(wm_state "$main"), active $(xprop -root _NET_ACTIVE_WINDOW)"
    fi
    closes_on_key "$box" Return "help box over the pay sheet"
    close_with "$pid" "Payout  Schedule" Return || fail "boxes: the pay sheet stayed"
  else
    fail "boxes: no pay sheet and help box"
  fi

  about= box=
  if open_window about "About slot_vostrel" alt+a; then
    read -r -a at <<<"$(client "$about")"
    xdotool mousemove $((at[0] + (2400 + 2715 / 2) / 15)) $((at[1] + (960 + 333 / 2) / 15)) click 1  # Tallow-Slots
    if wait_for 20 found box "$pid" "ExecuteLink"; then
      goes_with "$box" "$about" "link failure box" "$main"
      closes_on_key "$box" Return "link failure box"
      if wait_for 10 active_is "$about"; then
        closes_on_key "$about" Escape "about box after the link failure"
      else
        fail "about box: the keyboard did not come back to it after the link failure box"
      fi
    else
      fail "boxes: the about box's link did not fail with a box"
    fi
    close_with "$pid" "About slot_vostrel" Escape || fail "boxes: the about box stayed"
  else
    fail "boxes: no about box"
  fi

  options= box=
  if open_window options "Vostrel Options" "${options_keys[@]}"; then
    click_erase
    # Return on the name box, empty: a box from the options window
    if wait_for 10 active_is "$options" && xdotool key Return && wait_for 10 found box "$pid" "Slot_Vostrel"; then
      goes_with "$box" "$options" "options' box" "$main"
      closes_on_key "$box" Return "options' box"
    else
      fail "boxes: Return after a click on the table brought no box from the options window"
    fi
    options_ok || fail "boxes: O.K. did not close the options window"
  else
    fail "boxes: no options window"
  fi
  kill -TERM "$pid"
  ends_within "$pid" 5 || fail "boxes: the game did not end"
else
  fail "boxes: the table did not open"
fi

# ==== signals =======================================================================
n=0
for signal in TERM INT HUP; do
  n=$((n + 1))
  records="$work/signal-$signal"
  mkdir -p "$records"
  start_game "$records" || { fail "SIG$signal: the table did not open"; continue; }
  coins "$n"
  settled || { fail "SIG$signal: the game did not take the coins"; continue; }
  t0=$(date +%s%N)
  kill -"$signal" "$pid"
  if ends_within "$pid" 5; then
    ms=$((($(date +%s%N) - t0) / 1000000))
    if [ "$status" -eq 0 ] && [ "$(bank_of "$records")" = $((5 * n)) ]; then
      echo "SIG$signal: ended in $ms ms, status 0, the record holds bank=$((5 * n))"
    else
      fail "SIG$signal: status $status, stored bank '$(bank_of "$records")', wanted $((5 * n))"
    fi
  else
    fail "SIG$signal: the game still runs 5 s later"
  fi
done

# ==== a second copy ===================================================================
records="$work/two-copies"
mkdir -p "$records"
start_game "$records" || die "the first copy did not open"
first=$pid first_main=$main
coins 2
settled || fail "the first copy did not take the coins"
options=  # the options window saves the record...
open_window options "Vostrel Options" "${options_keys[@]}" && options_ok ||
  fail "the options window did not open and close"
second_copy_refused "$records" "second copy"  # ...so there is a record to keep
kill -KILL "$first"
wait "$first" 2>/dev/null
if start_game "$records"; then
  echo "after kill -9 of the first copy, the next one starts"
  kill -TERM "$pid"
  ends_within "$pid" 5 || fail "the copy after the killed one did not end"
else
  fail "a killed copy's lock blocks the next start"
fi

# ==== a folder in place of the lock file ================================================
# The lock file cannot be made; the second copy still sees the first.
records="$work/lock-folder"
mkdir -p "$records/Marvet/Marvet.ini.running"
refused_beside_a_lock_folder() { second_copy_refused "$records" "a folder in place of the lock file"; }
holds_records "lock folder" "$records" 10 refused_beside_a_lock_folder

# ==== two config folders on one set of records ===========================================
# A second config folder whose Marvet.ini, or whose Marvet folder, is a symlink
# to the first's: a copy there would save its record over the first's.
records="$work/linked-first"
mkdir -p "$records" "$work/linked-file/Marvet" "$work/linked-folder"
ln -s "$records/Marvet/Marvet.ini" "$work/linked-file/Marvet/Marvet.ini"
ln -s ../linked-first/Marvet "$work/linked-folder/Marvet"
refused_through_links() {
  second_copy_refused "$work/linked-file" "a symlinked Marvet.ini"
  second_copy_refused "$work/linked-folder" "a symlinked Marvet folder"
}
holds_records "linked records" "$records" 10 refused_through_links

# ==== a read-only records folder =========================================================
records="$work/read-only"
mkdir -p "$records/Marvet"
printf '[player1]\namountinvested=34\nbank=34\ncurrentplayer=ro\ngames=0\nreelspeed=60\ntotal=0\nwager=0\n' \
  >"$records/Marvet/Marvet.ini"
chmod 444 "$records/Marvet/Marvet.ini"
chmod 555 "$records/Marvet"
stored=$(md5sum <"$records/Marvet/Marvet.ini")
as_player=()  # root passes by permission bits; the game runs without that power
[ "$(id -u)" -eq 0 ] && as_player=(setpriv --bounding-set=-dac_override,-dac_read_search)
credit_shot() {  # the credit panel's pixels into file $1
  local c
  read -r -a c <<<"$(client "$main")"
  import -window root -crop "79x27+$((c[0] + 706))+$((c[1] + c[3] - 564 + 112))" +repage -depth 8 "rgb:$1"
}
if start_game "$records" "${as_player[@]}"; then
  settled && credit_shot "$work/credit-34"
  coins 3
  settled && credit_shot "$work/credit-49"
  refusal=  # Options saves first: refused
  if open_window refusal "Slot_Vostrel" "${options_keys[@]}"; then
    close_with "$pid" "Slot_Vostrel" Return || fail "the refusal box stayed"
    # The close saves again, refused again: no second box may hold the window up.
    options_ok || fail "the options window stayed (a second box?)"
    settled && credit_shot "$work/credit-after"
    if ! cmp -s "$work/credit-34" "$work/credit-49" && cmp -s "$work/credit-49" "$work/credit-after"; then
      echo "read-only records: the refusal was told once, the credit on screen stayed"
    else
      fail "read-only records: the credit on screen changed after the refused save"
    fi
  else
    fail "read-only records: no message about the refused save"
  fi
  [ "$(md5sum <"$records/Marvet/Marvet.ini")" = "$stored" ] || fail "the read-only records changed"
  # The player mends the folder: the next save goes through, silently.
  chmod 755 "$records/Marvet"
  chmod 644 "$records/Marvet/Marvet.ini"
  options=
  if open_window options "Vostrel Options" "${options_keys[@]}" && options_ok &&
    [ "$(bank_of "$records")" = 49 ]; then
    # Read-only once more: the next refused save is told again.
    chmod 444 "$records/Marvet/Marvet.ini"
    chmod 555 "$records/Marvet"
    refusal=
    if open_window refusal "Slot_Vostrel" "${options_keys[@]}"; then
      close_with "$pid" "Slot_Vostrel" Return || fail "the second refusal box stayed"
      options_ok || fail "the options window stayed after the second refusal"
      echo "read-only again after a good save: the refusal was told again"
    else
      fail "read-only again after a good save: no message, the play's figures silently unsaved"
    fi
  else
    fail "writable again: the save did not go through (stored bank '$(bank_of "$records")', wanted 49)"
  fi
  kill -TERM "$pid"
  ends_within "$pid" 5 || fail "the game on read-only records did not end"
else
  fail "the game did not open on read-only records"
fi

# ==== a damaged records file ==================================================================
# An open quote swallows the section after it, so the game cannot read player 3.
# The file is copied aside before anything is written over it, the player is
# told in a box above the table, and the first save leaves records that the
# next start reads whole.
records="$work/damaged"
mkdir -p "$records/Marvet"
printf '[player1]\nbank=34\ncurrentplayer=dam\n[player2]\njunk="unclosed\n[player3]\nbank=7\ncurrentplayer=Third\n' \
  >"$records/Marvet/Marvet.ini"
cp "$records/Marvet/Marvet.ini" "$work/damaged-bytes"
only_records() {  # nothing in file $1 but the seven keys of the six slots
  ! grep -qvE '^(\[player[1-6]\]|(reelspeed|amountinvested|wager|total|bank|games)=-?[0-9]+|currentplayer=.*|)$' "$1"
}
XDG_CONFIG_HOME="$records" "$game" >>"$work/game.log" 2>&1 &
pid=$!
started+=("$pid")
main= box=
if wait_for 30 found box "$pid" "Slot_Vostrel"; then
  found main "$pid" "Current Player +dam" || fail "damaged records: the box came before the table"
  wait_for 10 on_top "$box" || fail "damaged records: the box is not above the table: $(xprop -root _NET_CLIENT_LIST_STACKING)"
  cmp -s "$records/Marvet/Marvet.ini.damaged" "$work/damaged-bytes" ||
    fail "damaged records: the copy differs from the damaged file"
  cmp -s "$records/Marvet/Marvet.ini" "$work/damaged-bytes" || fail "damaged records: written over before a save"
  close_with "$pid" "Slot_Vostrel" Return || fail "damaged records: the box stayed"
  options=  # the options window saves the record
  open_window options "Vostrel Options" "${options_keys[@]}" && options_ok ||
    fail "damaged records: the options window did not open and close"
  if only_records "$records/Marvet/Marvet.ini" && [ "$(bank_of "$records")" = 34 ] &&
    cmp -s "$records/Marvet/Marvet.ini.damaged" "$work/damaged-bytes"; then
    echo "damaged records: kept as Marvet.ini.damaged, told above the table; the save left only records"
  else
    fail "damaged records: after the save: $(cat "$records/Marvet/Marvet.ini")"
  fi
  kill -TERM "$pid"
  ends_within "$pid" 5 || fail "the game on damaged records did not end"
  # The next start finds nothing to keep: no box stands before the help box.
  if start_game "$records" && settled && [ ! -e "$records/Marvet/Marvet.ini.damaged-2" ]; then
    echo "damaged records: the next start reads the saved file whole"
  else
    fail "damaged records: the next start did not take the saved file as sound"
  fi
  kill -TERM "$pid"
  ends_within "$pid" 5 || fail "the second game on the saved records did not end"
else
  fail "damaged records: no box about the damaged file"
fi

# ==== a records folder that locks nothing ===================================================
# Another user's copies on records in a folder they may enter and write but
# not read, beside a lock file that is someone else's and unreadable: nothing
# there takes a lock for them. They meet at the lock outside the folder.
as_nobody=()  # root would pass by permission bits: the game runs as another user
[ "$(id -u)" -eq 0 ] && as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
chmod 711 "$work"
records="$work/locks-nothing"
mkdir -p "$records/Marvet" "$work/nobody-runtime"
printf '[player1]\nbank=34\ncurrentplayer=nobody\n' >"$records/Marvet/Marvet.ini"
: >"$records/Marvet/Marvet.ini.running"
chmod 000 "$records/Marvet/Marvet.ini.running"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$records/Marvet/Marvet.ini" "$work/nobody-runtime"
chmod 700 "$work/nobody-runtime"
chmod 333 "$records/Marvet"
nobody=("${as_nobody[@]}" env HOME="$work/nobody-runtime" XDG_RUNTIME_DIR="$work/nobody-runtime")
refused_as_nobody() { second_copy_refused "$records" "records that lock nothing, as another user" "${nobody[@]}"; }
holds_records "records that lock nothing" "$records" 44 refused_as_nobody "${nobody[@]}"

# ==== no lock at all ========================================================================
# A records folder that can be passed through but neither read nor written,
# a runtime folder that cannot be, and in /tmp, under the outside lock's
# name, a symlink to a file that would lock: it is not followed. The game says
# that the records are unguarded, then opens the table on the records it
# could read.
records="$work/unguarded"
mkdir -p "$records/Marvet"
printf '[player1]\nbank=34\ncurrentplayer=unguarded\n' >"$records/Marvet/Marvet.ini"
chmod 111 "$records/Marvet"
: >"$work/would-lock"
chmod 644 "$work/would-lock"
planted="/tmp/slot_vostrel-$(stat -c %d-%i "$records/Marvet")-Marvet.ini.running"
ln -sfn "$work/would-lock" "$planted"  # a name of a folder just made: nobody's but this test's
trap 'rm -f "$planted"; cleanup' EXIT
XDG_CONFIG_HOME="$records" "${as_nobody[@]}" env XDG_RUNTIME_DIR="$work/would-lock/runtime" "$game" \
  >>"$work/game.log" 2>&1 &
pid=$!
started+=("$pid")
box=
if wait_for 30 found box "$pid" "Slot_Vostrel"; then
  [ -z "$(window "$pid" "Current Player")" ] || fail "no lock at all: the table opened before the message"
  close_with "$pid" "Slot_Vostrel" Return || fail "no lock at all: the message stayed"
  main=
  if wait_for 30 found main "$pid" "Current Player +unguarded"; then
    echo "no lock at all: said so, then opened the table on the stored player"
  else
    fail "no lock at all: no table after the message"
  fi
  kill -TERM "$pid"
  ends_within "$pid" 5 || fail "the game on records it could not lock did not end"
else
  fail "no lock at all: no message before the table"
fi
rm -f "$planted"
trap cleanup EXIT

# ==== the display goes away ===============================================================
records="$work/logout"
mkdir -p "$records"
if start_game "$records"; then
  coins 4
  settled || fail "the game did not take the coins"
  kill -TERM "$xvfb"
  if ends_within "$pid" 10 && [ "$(bank_of "$records")" = 20 ]; then
    echo "X server gone: the game ended (status $status), the record holds bank=20"
  else
    fail "X server gone: status ${status:-still running}, stored bank '$(bank_of "$records")', wanted 20"
  fi
else
  fail "the table did not open for the last round"
fi

if ((failures)); then
  echo "--- game output"
  cat "$work/game.log"
  exit 1
fi
echo "all desktop checks passed"
