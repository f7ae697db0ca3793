#!/usr/bin/env bash
# Games started from the real program's menus under Xvfb, by the menus' keyboard navigation (the
# pointer's clicks do not reach a full-screen window without a window manager). From the main
# menu's Start game the game-mode screen comes up. A solo game (the mode chosen at first), through
# the career menu, where a new player can only start a new mission, and then a two-player game,
# through the game settings, go through the net manager into play; Control+Alt+X (the emergency
# exit) ends each, and the screen closes back to the game modes. A playback without a recording
# then ends at once: its stop screen, with the log and Try again, is saved with F9 (frame-stop.bmp,
# beside frame-career.bmp, frame-solo.bmp and frame-double.bmp); Try again plays it again, Cancel
# and Escape go back to the main menu, and Escape and Yes end the program cleanly.
# Usage: net_manager.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=280
source "$(dirname "$0")/lib/screens.sh"

start
wait_for 100 log_has "$splash" || fail "the logo splash did not come up"
press_until space "$story" 1
skip_story
enter_name Ann
menus=$(log_count "$menu")

menu_row 2

# Solo, the mode chosen at first: Next opens the career menu. The pointer starts on Medals, the top
# of the career box; Next is five rows down, below the box.
open_game_modes
keys_until "$modes 0, bFriendsGame=0" 1 Right Return
sleep 2
save_frame career
keys_until "$started 0, bFriendsGame=0, bDoNotMatch=0" 1 Down Down Down Down Down Return
wait_for 100 log_has "$said Play!" || fail "the solo game did not reach play"
log_in_order "$modes 0, bFriendsGame=0" "$started 0, bFriendsGame=0, bDoNotMatch=0" "${state}6" \
  "$said Waiting for our local client to connect..." "${state}7" "$said Play!"
sleep 3
save_frame solo
emergency_exit 1
log_in_order "$said Emergency exit requested." "${state}8" "$said Stop." "ContextNetManager::reset(): Reset OK."
keys_until "$menu" $((menus + 1)) Escape

# The second mode, a wingman on this computer, and Next on the game settings.
open_game_modes
keys_until "$modes 1, bFriendsGame=0" 1 Down Return Right Right Return
sleep 1
# The pointer starts on the difficulty choice; Next is to the right, below.
keys_until "$started 1, bFriendsGame=0, bDoNotMatch=0" 1 Right Right Return
wait_for 100 log_count_reaches "$said Play!" 2 || fail "the two-player game did not reach play"
sleep 3
save_frame double
emergency_exit 2
wait_for 50 log_count_reaches "$said Stop." 2 || fail "the two-player game did not stop"
keys_until "$menu" $((menus + 2)) Escape

# The sixth mode: no recording, so the playback ends at once and the screen stays.
open_game_modes
keys_until "$started 4, bFriendsGame=0, bDoNotMatch=0" 1 Down Down Down Down Down Return Right Right Return
wait_for 100 log_has "$said Playback finished." || fail "the playback did not end"
log_in_order "$started 4, bFriendsGame=0, bDoNotMatch=0" "${state}7" "$said Play!" "$said Playback finished." "${state}8" \
  "$said Stop."
sleep 1
save_frame stop
# The pointer stands on Cancel; Try again is to its right.
keys_until "$said Playback finished." 2 Right Return
sleep 1
keys_until "$menu" $((menus + 3)) Left Return Escape

quit_by_escape
echo "ok: solo and two-player games reached play and stopped; a playback stopped with Try again and played again"
