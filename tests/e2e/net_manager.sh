#!/usr/bin/env bash
# Games started from the real program's menus under Xvfb, by the menus' keyboard navigation (the
# pointer's clicks do not reach a full-screen window without a window manager). From the main
# menu's Start game the game-mode screen comes up. A playback before any game has no recording and
# ends at once: its stop screen, with the log and Try again, is saved with F9 (frame-stop.bmp);
# Try again plays it again, Cancel and Escape go back to the main menu. A solo game (the mode
# chosen at first), through the career menu, where a new player can only start a new mission, and
# then a two-player game, through the game settings, go through the net manager into play;
# Control+Alt+X (the emergency exit) ends each, and the screen closes back to the game modes.
# In the two-player game each player fires with his own key (Space, left Shift), his lightning
# showing above him and not above the other; then each moves with his own keys along the bottom,
# where the prologue's boss seldom comes: player 2, who starts in the middle of the field, first
# goes down (X) to player 1's row; they cross to each other's edge (Left, D) and back (Right, A).
# Each ship carries its player's name, in the player's colour, and the log says once that each
# joined; the pause menu keeps player 2's panels.
# Escape and Yes end the program cleanly. Every game records itself: a fresh copy (a
# new data folder holding only the two-player game's recording) plays it from the game-mode
# screen's Playback to its end, and the HUD it shows last (player 1's score and counts, the
# boss's damage) is the recorded game's last. Frames: frame-stop, -career, -solo, -double*,
# -playing and -playback-last.bmp.
# Usage: net_manager.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=1300
source "$(dirname "$0")/lib/screens.sh"

console="Console::addLine(): > S       GameController::local_onStateChange |   "
# The regions fire_left and fire_right (above a ship at an edge, where its lightning shows) and
# lower_left and lower_right (where a ship of the bottom row shows at an edge) are lib/regions.txt's.

# Player $1 holds his fire key $2 and his key $3 for three seconds, which take him to the edge
# where $4 (fire_left or fire_right) shows his lightning, and the other edge, $5, none: the frame
# frame-double-fire-$1.bmp is saved while he fires. The boss can still shoot a ship down on its way:
# the ship comes back in the middle, and a second try takes it to the edge again.
duel_fire() {
  local own="$4[@]" other="$5[@]" attempt
  for attempt in 1 2; do
    xdotool keydown "$2" "$3"
    sleep 3
    save_frame "double-fire-$1"
    xdotool keyup "$2" "$3"
    frame_shows "double-fire-$1" violet 50 "${!other}" && fail "player $1's keys made the other player fire"
    frame_shows "double-fire-$1" violet 200 "${!own}" && return 0
  done
  fail "player $1's fire key did not fire"
}

# Player 1 holds $2 and player 2 holds $3 for three seconds; the frame is saved as frame-$1.bmp.
duel_move() {
  xdotool keydown "$2" "$3"
  sleep 3
  xdotool keyup "$2" "$3"
  sleep 0.5
  save_frame "$1"
}
# Player 1 holds $2 towards the edge $4 (lower_left or lower_right), player 2 holds $3 towards the
# edge $5; the frame frame-$1.bmp shows a ship at each, or after a second try (a ship shot down on
# the way comes back in the middle).
duel_cross() {
  local name=$1 first="$4[@]" second="$5[@]" attempt
  for attempt in 1 2; do
    duel_move "$name" "$2" "$3"
    frame_shows "$name" bright 100 "${!first}" && frame_shows "$name" bright 100 "${!second}" && return 0
  done
  frame_shows "$name" bright 100 "${!first}" || fail "player 1 did not move to the edge of $4"
  fail "player 2 did not move to the edge of $5"
}

start_past_story
enter_name Ann
menus=$(log_count "$menu")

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
cancel_to_menu
menus=$((menus + 1))

# Solo, the mode chosen at first: Next opens the career menu. The pointer starts on Medals, the top
# of the career box; Next is five rows down, below the box.
open_game_modes
keys_until "$modes 0, bFriendsGame=0" 1 Right Return
sleep 2
save_frame career
keys_until "$started 0, bFriendsGame=0, bDoNotMatch=0" 1 Down Down Down Down Down Return
wait_for 100 log_count_reaches "$said Play!" 3 || fail "the solo game did not reach play"
log_in_order "$modes 0, bFriendsGame=0" "$started 0, bFriendsGame=0, bDoNotMatch=0" "${state}6" \
  "$said Waiting for our local client to connect..." "${state}7" "$said Play!"
sleep 3
save_frame solo
emergency_exit 1
log_in_order "$said Emergency exit requested." "${state}8" "$said Stop." "ContextNetManager::reset(): Reset OK."
keys_until "$menu" $((menus + 1)) Escape

# The second mode, a wingman on this computer, and Next on the game settings.
declare -A joined_before=([Ann]=$(log_count "$said Player 'Ann' joined."))
open_game_modes
settings=$(log_count "$on_top ContextGameSettings.")
keys_until "$modes 1, bFriendsGame=0" 1 Down Return Right Right Return
game_settings_up "$settings"
# The pointer starts on the difficulty choice; Next is to the right, below.
keys_until "$started 1, bFriendsGame=0, bDoNotMatch=0" 1 Right Right Return
wait_for 100 log_count_reaches "$said Play!" 4 || fail "the two-player game did not reach play"
# The screen's one log says once that each player joined.
for name in Ann "Ann 2"; do
  joined=$(($(log_count "$said Player '$name' joined.") - ${joined_before[$name]:-0}))
  [ "$joined" = 1 ] || fail "\"Player '$name' joined.\" was said $joined times"
done
# The game opens with the story, which Escape skips; both ships and both scores show.
wait_for 100 log_count_reaches "${console}Story 1 opens." 2 || fail "the two-player game's story did not open"
tap Escape
# The boss wanders over the upper half and swoops lower, into the middle where player 2 starts: he
# goes down to the bottom row, where player 1 is.
duel_move double Down x
frame_lit double 100000
# Each fires with his own key and moves with his own: player 1 to the right, player 2 to the left.
duel_fire 1 space Right fire_right fire_left
duel_fire 2 shift a fire_left fire_right
# Each crosses to the other's edge and back: both edges hold a ship only when each moved by his own
# keys.
duel_cross double-cross Left d lower_left lower_right
duel_cross double-back Right a lower_right lower_left
sleep 1
save_frame double-end
# Escape pauses: the pause menu shows the frozen game, and player 2's panels on the right, which his
# own screen draws, stay with it. Escape resumes.
frame_shows double-end bright 20 "${score_2[@]}" || fail "no score of player 2 at the top right"
tap Escape
wait_for 100 log_has "OverlayPointer::onActivate(): Showing the pause menu." || fail "Escape did not pause the game"
save_frame double-paused
frames_same_text double-end double-paused "${score_2[@]}" || fail "player 2's score left the screen in the pause"
tap Escape
emergency_exit 2
wait_for 50 log_count_reaches "$said Stop." 4 || fail "the two-player game did not stop"
keys_until "$menu" $((menus + 2)) Escape
cp "$data/crash.QX7Pellavin.net" "$tmp/recording.net" || fail "the two-player game left no recording"
[ "$(stat -c %s "$tmp/recording.net")" -gt 2564 ] || fail "the recording holds no packet"

quit_by_escape
check_clean_run

# A fresh copy: a new data folder holding only the recording, played from the game-mode screen.
export XDG_DATA_HOME="$tmp/fresh"
data="$XDG_DATA_HOME/Tollervane/QX7Pellavin/3.85"
log="$data/QX7Pellavin.log"
mkdir -p "$data"
cp "$tmp/recording.net" "$data/crash.QX7Pellavin.net"
start_past_story
enter_name Bea
play_back frames
# Player 1's view, recorded: his score and counts and the boss's damage of the recorded game's
# end (of its last frame, the paused one, which a loaded machine can take long after the frame
# before it; or of the ones before, when the playback's last frame came before a change).
same_hud double-paused playback-last || same_hud double-end playback-last || same_hud double-back playback-last || {
  hud_difference double-end playback-last
  fail "the playback ended on another score, damage or count than the recorded game"
}
cancel_to_menu
quit_by_escape
check_clean_run
echo "ok: a playback without a recording stopped and played again; solo and two-player games reached play" \
  "and stopped, both players moved and fired; a fresh copy played the two-player game back to its end"
