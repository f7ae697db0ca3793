#!/usr/bin/env bash
# A solo game through the real program under Xvfb, played by keyboard as a new user would, and what
# of it is kept. First start: the name typed, the new player's career statistics page saved, then
# Start game, Solo, a new mission from the career menu;
# the new game's story is skipped with Escape and wave 1 comes up with the HUD. Space held down
# fires and the arrows move the ship: the HUD's score (top left) changes between two frames. Escape
# opens the pause menu and Resume (Enter on its first button) closes it; the mute box is ticked on
# the way, the option changed for the next start. The ship fires from below until the prologue's
# boss falls (the score changes), then flies into the enemies until every life is lost: game over
# and the hall of fame; Escape twice is back at the main menu, where the career statistics differ
# from the new player's, and the menu's Quit entry ends the program at once with status 0. Second start on the same data folder: no name dialog (the profile is kept),
# the high-score file unchanged, the hall of fame and the same career statistics shown, and a new
# game's pause menu has the mute box ticked; Control+Alt+X and Escape lead back to the menu and Escape and Yes end the program.
# The game is played in real time, so a run takes some minutes. Frames of each step are saved with
# F9 (frame-*.bmp; copied to $E2E_FRAMES when set).
# Usage: solo_game.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=840
source "$(dirname "$0")/lib/screens.sh"

paused="OverlayPointer::onActivate(): Showing the pause menu."
console="Console::addLine(): > S       GameController::local_onStateChange |   "
over="$said Game over."

# Holds Space to fire until the log holds the line $1 or $2 seconds have passed (and fails then),
# the ship standing still ($3 "still"), sweeping left and right ("sweep"), or sweeping with a key
# held ("Up" flies into the enemies).
fire_until() {
  local line=$1 end=$((SECONDS + $2)) mode=$3 key=Left
  xdotool keydown space
  case $mode in still | sweep) ;; *) xdotool keydown "$mode" ;; esac
  while ! log_has "$line" && [ "$SECONDS" -lt "$end" ]; do
    if [ "$mode" = still ]; then
      sleep 1.5
    else
      xdotool keydown "$key"
      sleep 1.5
      xdotool keyup "$key"
      if [ "$key" = Left ]; then key=Right; else key=Left; fi
    fi
  done
  case $mode in still | sweep) ;; *) xdotool keyup "$mode" ;; esac
  xdotool keyup space
  log_has "$line" || fail "no: $line"
}

# The log holds at least $1 lines of a story opening.
stories_reach() { [ "$(tr -d '\r' < "$log" | grep -c "${console}Story [0-9]* opens\.")" -ge "$1" ]; }

# The HUD's score, top left above the letterbox's picture.
score=(80 110 0 128)
# The pause menu's mute box.
mute_box=(486 540 350 410)
# The values of the career statistics page.
statistics=(180 590 515 640)

# --- first start: a new player's first game ---
start_past_story
enter_name Ann
career_statistics statistics-new
start_solo_game
# The new game opens with the story: Escape skips the rest of it. The prologue's boss comes first.
wait_for 100 log_has "${console}Story 1 opens." || fail "the new game's story did not open"
tap Escape
sleep 3
save_frame prologue
frame_lit prologue 100000

# Pause, with the pointer on Resume; the mute box ticked on the way; Resume.
tap Escape
wait_for 100 log_has "$paused" || fail "Escape did not open the pause menu"
save_frame paused
tap Down
tap Down
tap Return
tap Up
tap Up
save_frame muted
frames_differ paused muted "${mute_box[@]}" || fail "the mute box was not ticked"
log_count_reaches "$paused" 2 && fail "the pause menu opened twice"
tap Return
sleep 2
save_frame resumed
frames_differ muted resumed 300 600 300 720 || fail "Resume did not close the pause menu"

# The prologue's boss falls to the ship's fire from below: the score changes. Escape skips the
# story that follows.
fire_until "${console}Wave is now 1" 300 still
sleep 2
save_frame boss-down
frames_differ prologue boss-down "${score[@]}" || fail "the score did not change"
wait_for 300 stories_reach 2 || fail "no story after the prologue"
tap Escape

# Flying into the enemies costs every life: game over and the hall of fame, over the main menu.
fire_until "$over" 240 Up
wait_for 100 log_has "$on_top ContextHallOfFame." || fail "the hall of fame did not follow the game over"
sleep 2
save_frame halloffame
frame_lit halloffame 100000
menus=$(log_count "$menu")
keys_until "$menu" $((menus + 1)) Escape Escape
cp "$data/QX7Pellavin.hst" "$tmp/table.hst"
career_statistics statistics-played
frames_same_text statistics-new statistics-played "${statistics[@]}" && fail "the career statistics did not change"

# The menu's Quit entry, in the corner left of the credits, ends the program at once.
menu_row 5
tap Left
tap Return
wait_exit 300
[ "$status" -eq 0 ] || fail "the Quit entry ended the program with status $status"
log_has "Xaf::~Xaf(): Done. Clean exit." || fail "no clean exit"
check_clean_run
first_log="$tmp/first.log"
cp "$log" "$first_log"

# --- second start on the same data folder ---
start_past_story
log_has "ProfileManager::onCurrentProfileChanged(): Changing profile to 'Ann'..." || fail "the profile was not kept"
sleep 2
log_has "$on_top ContextEnterName." && fail "the name was asked again"
cmp -s "$data/QX7Pellavin.hst" "$tmp/table.hst" || fail "the high-score table changed on a start"
menu_row 3
keys_until "$on_top ContextHallOfFame." 1 Return
sleep 1
save_frame halloffame-again
back_to_menu 1
career_statistics statistics-kept
text_slack=40 frames_same_text statistics-played statistics-kept "${statistics[@]}" || fail "the career statistics were not kept"
# The mute box is still ticked in a new game's pause menu.
menus=$(log_count "$menu")
start_solo_game
wait_for 100 log_has "${console}Story 1 opens." || fail "the new game's story did not open"
tap Escape
sleep 3
tap Escape
wait_for 100 log_has "$paused" || fail "Escape did not open the pause menu"
save_frame paused-again
frames_differ paused paused-again "${mute_box[@]}" || fail "the mute option was not kept"
emergency_exit 1
keys_until "$menu" $((menus + 1)) Escape
quit_by_escape
check_clean_run
echo "ok: a solo game played to game over and the hall of fame; the profile, the table, the career" \
  "statistics and the mute option were kept"
