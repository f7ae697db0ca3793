#!/usr/bin/env bash
# Games started from the real program's menus under Xvfb, by clicks. From the main menu's Start
# game the game-mode screen comes up. A solo game (the mode chosen at first) and then a two-player
# game go through the net manager into play, both players connected; Control+Alt+X (the emergency
# exit) ends each, and the screen closes back to the game modes. A playback without a recording
# then ends at once: its stop screen, with the log and Try again, is saved with F9 (frame-stop.bmp,
# beside frame-solo.bmp and frame-double.bmp); Try again plays it again, Cancel and Escape go back
# to the main menu, and Escape and Yes end the program cleanly.
# Usage: net_manager.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=280
source "$(dirname "$0")/lib/screens.sh"

# The 800 × 480 screen fills the 1024 × 768 display's width: 1.28 pixels a unit, letterboxed.
window_x() { awk -v x="$1" 'BEGIN { printf "%d", 512 + 1.28 * x }'; }
window_y() { awk -v y="$1" 'BEGIN { printf "%d", 384 - 1.28 * y }'; }
# A click at a point of the screen (units, y up, the centre at 0), the press and the release each
# held long enough for a turn to see it.
click_at() {
  xdotool mousemove --window "$window" "$(window_x "$1")" "$(window_y "$2")"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
# Clicks until the log holds the line $4 times (once unless given).
click_until() {
  local x=$1 y=$2 line=$3 times=${4:-1}
  for _ in 1 2 3; do
    click_at "$x" "$y"
    wait_for 50 log_count_reaches "$line" "$times" && return 0
  done
  fail "a click at ($x, $y) did not bring up: $line"
}
# Control+Alt+X: the emergency exit of the game in play; the screen stops.
emergency_exit() {
  xdotool keydown ctrl alt
  sleep 0.5
  xdotool keydown x
  wait_for 100 log_count_reaches "> Emergency exit requested." "$1" || {
    xdotool keyup x alt ctrl
    fail "no emergency exit"
  }
  xdotool keyup x alt ctrl
  sleep 1
}

modes="ContextStartGame::tickContents(): Starting net manager for gametype"
started="ContextNetManager::ContextNetManager(): Starting net manager for gametype"
state="ContextNetManager::onStateChange(): State="
# The game-mode screen's radios stand at x = -200, 62 units apart from y = 124 down; Cancel, Try
# again and Next on the bottom row.
radio_x=-200
bottom=-200
next_x=305
cancel_x=-305

start
wait_for 100 log_has "$splash" || fail "the logo splash did not come up"
press_until space "$story" 1
skip_story
enter_name Ann

# Start game, then Next with solo chosen: the net manager at once.
click_at 0 -50
click_until "$next_x" "$bottom" "$started 0, bFriendsGame=0, bDoNotMatch=0"
wait_for 100 log_has "> Play!" || fail "the solo game did not reach play"
log_in_order "$modes 0, bFriendsGame=0" "$started 0, bFriendsGame=0, bDoNotMatch=0" "${state}6" \
  "> Waiting for our local client to connect..." "${state}7" "> Play!"
sleep 3
save_frame solo
emergency_exit 1
log_in_order "> Emergency exit requested." "${state}8" "> Stop." "ContextNetManager::reset(): Reset OK."

# The second mode, a wingman on this computer, through the game settings.
click_at "$radio_x" 62
click_until "$next_x" "$bottom" "$modes 1, bFriendsGame=0"
click_until "$next_x" "$bottom" "$started 1, bFriendsGame=0, bDoNotMatch=0"
wait_for 100 log_count_reaches "> Play!" 2 || fail "the two-player game did not reach play"
sleep 3
save_frame double
emergency_exit 2
log_count_reaches "> Stop." 2 || fail "the two-player game did not stop"

# The sixth mode: no recording, so the playback ends at once and the screen stays.
click_at "$radio_x" -186
click_until "$next_x" "$bottom" "$started 4, bFriendsGame=0, bDoNotMatch=0"
wait_for 100 log_has "> Playback finished." || fail "the playback did not end"
log_in_order "$started 4, bFriendsGame=0, bDoNotMatch=0" "> Play!" "> Playback finished." "${state}8" "> Stop."
sleep 1
save_frame stop
click_until 0 "$bottom" "> Playback finished." 2
click_at "$cancel_x" "$bottom"
press_until Escape "$menu" 2

xdotool keydown Escape
sleep 1
xdotool keyup Escape
sleep 1
xdotool keydown Return
sleep 1
xdotool keyup Return
wait_exit 300
[ "$status" -eq 0 ] || fail "Escape and Yes ended the program with status $status"
log_has "Xaf::~Xaf(): Done. Clean exit." || fail "no clean exit"
ls "$data"/crash.* >/dev/null 2>&1 && fail "crash files after the games"
echo "ok: solo and two-player games reached play and stopped; a playback stopped with Try again and played again"
