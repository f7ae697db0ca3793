#!/usr/bin/env bash
# A solo game through the real program under Xvfb, played as a new user would, and what of it is
# kept. First start: the name typed, the new player's career statistics page and career menu saved
# ("Continue mission" disabled), then a new mission from the career menu; the new game's story is
# skipped with Escape and the prologue comes up with the HUD. Escape opens the pause menu and
# Resume (Enter on its first button) closes it; the mute box is ticked on the way, the option
# changed for the next start. The pointer steers the ship (Space fires), flown by lib/pilot.py,
# which watches the screen as a player does: to and fro along the bottom under the prologue's
# boss, clear of its eggs, until the boss falls (the HUD's score changes); then the ship waits left
# of the middle while wave 1's chickens fly in, and sweeps under their grid, clear of the eggs,
# until the wave is cleared and the progress saved. Control+Alt+X leaves the game; the menu's Quit entry ends the program at once
# with status 0.
# Second start on the same data folder: no name dialog (the profile is kept), the high-score file
# unchanged, the career menu offers "Continue mission", which is ticked: the saved game resumes at
# wave 2, and its pause menu has the mute box ticked. Flying into the enemies without firing then
# costs every life: game over, and the hall of fame, whose file holds the player's score at wave 2; back at the
# main menu the career statistics differ from the new player's. Escape and Yes end the program.
# Third start: the hall of fame and the same career statistics shown, the high-score file
# unchanged, and "Continue mission" disabled again (the game over ended the saved mission).
# The game is played in real time, so a run takes some minutes. Frames of each step are saved with
# F9 (frame-*.bmp; copied to $E2E_FRAMES when set).
# Usage: solo_game.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=1380
source "$(dirname "$0")/lib/screens.sh"

paused="OverlayPointer::onActivate(): Showing the pause menu."
resumed="OverlayPointer::onDeactivate(): Closing the pause menu."
console="Console::addLine(): > S       GameController::local_onStateChange |   "
over="$said Game over."

# The pointer steers the ship while no arrow key has taken over: the window's pixel for the play
# field's point ($1, $2), the field 800 x 480 units around its centre, letterboxed in 1024 x 768.
steer() {
  xdotool mousemove --window "$window" $((($1 + 400) * 128 / 100)) $((77 + (240 - $2) * 128 / 100))
}
# Holds Space to fire until the log holds the line $1 or $2 seconds have passed (and fails then),
# the ship flown by lib/pilot.py, which watches the screen: to and fro along the bottom between
# x = -$3 and $3, clear of the eggs that fall.
fly_until() {
  xdotool keydown space
  local status=0
  python3 "$(dirname "$0")/lib/pilot.py" "$XVFB_SCREEN" "$window" "$log" "$1" "$2" "$3" || status=$?
  xdotool keyup space
  [ "$status" -eq 0 ] || fail "no: $1"
}

# The log holds at least $1 lines of a story opening.
stories_reach() { [ "$(tr -d '\r' < "$log" | grep -c "${console}Story [0-9]* opens\.")" -ge "$1" ]; }

# --- first start: a new player's first game ---
start_past_story
enter_name Ann
career_statistics statistics-new
open_career_menu
save_frame career-new
texts_read career-new "read_career_*"
frame_shows career-new label 20 "${continue_label[@]}" && fail "a new player could continue a mission"
back_to_menu
start_solo_game
# The new game opens with the story: Escape skips the rest of it. The prologue's boss comes first.
# The story is logged as the game starts, before its screen takes the keys: an Escape then would
# leave the game.
wait_for 100 log_has "${console}Story 1 opens." || fail "the new game's story did not open"
sleep 3
tap Escape
# The ship's help bubble shows for two and a half seconds of the game's clock as the first wave
# comes, after the ship has flown in through the same place: the screen is watched for its pink
# text reading well (for as long as the whole story would run, should the skip have come too
# early), and the frame saved after it.
bubble=$(python3 "$(dirname "$0")/lib/contrast.py" --until 420 --text '#fb7e7f' "$XVFB_SCREEN" read_prologue_bubble) ||
  fail "the screen never showed the ship's help bubble reading well; the last look: $bubble"
echo "prologue: $bubble"
save_frame prologue
frame_lit prologue 100000

# Pause, with the pointer on Resume; the mute box ticked on the way; Resume.
tap Escape
wait_for 100 log_has "$paused" || fail "Escape did not open the pause menu"
save_frame paused
texts_read paused "read_paused_*"
for key in Down Down Return Up Up; do menu_key "$key"; done
save_frame muted
frames_differ paused muted "${mute_box[@]}" || fail "the mute box was not ticked"
log_count_reaches "$paused" 2 && fail "the pause menu opened twice"
menu_key Return
wait_for 600 log_has "$resumed" || fail "Resume did not close the pause menu"
save_frame resumed
frames_differ muted resumed "${pause_menu[@]}" || fail "Resume did not close the pause menu"

# The prologue's boss wanders over the top half and falls to the ship's fire from below: the score
# changes. Escape skips the story that follows.
fly_until "${console}Wave is now 1" 300 150
sleep 2
save_frame boss-down
frames_differ prologue boss-down "${score_1[@]}" || fail "the score did not change"
wait_for 300 stories_reach 2 || fail "no story after the prologue"
tap Escape

# Wave 1: the chickens fly in low from the left, along the bottom and up the right side into a
# grid of eight columns and three rows that sways. The ship waits left of the middle, above their
# way in and below the grid, then sweeps under the grid until the wave is cleared, which saves it.
steer -300 -100
xdotool keydown space
sleep 12
xdotool keyup space
fly_until "${console}Wave is now 2" 240 300
wait_for 100 log_has "${console}Saving progress: WAVE (2)" || fail "the cleared wave was not saved"
save_frame wave-cleared
emergency_exit 1
menus=$(log_count "$menu")
keys_until "$menu" $((menus + 1)) Escape
cp "$data/QX7Pellavin.hst" "$tmp/table.hst"

# The menu's Quit entry, in the corner left of the credits, ends the program at once.
menu_row 5
menu_key Left
menu_key Return
wait_exit
[ "$status" -eq 0 ] || fail "the Quit entry ended the program with status $status"
log_has "Xaf::~Xaf(): Done. Clean exit." || fail "no clean exit"
check_clean_run
cp "$log" "$tmp/first.log"

# --- second start on the same data folder: the saved mission continued ---
start_past_story
log_has "ProfileManager::onCurrentProfileChanged(): Changing profile to 'Ann'..." || fail "the profile was not kept"
sleep 2
log_has "$on_top ContextEnterName." && fail "the name was asked again"
cmp -s "$data/QX7Pellavin.hst" "$tmp/table.hst" || fail "the high-score table changed on a start"
open_career_menu
save_frame career-saved
frame_shows career-saved label 100 "${continue_label[@]}" || fail "the saved mission cannot be continued"
back_to_menu
start_solo_game
log_has "MyRootObject::start |   Found savegame type 0." || fail "the saved mission was not found"
log_has "GameController::local_construct |   Restored wave progress..." || fail "the saved mission was not continued"
log_has "${console}Story 1 opens." && fail "the continued mission opened the new game's story"
# The mute box is still ticked in the pause menu.
sleep 3
tap Escape
wait_for 100 log_has "$paused" || fail "Escape did not open the pause menu"
save_frame paused-again
frames_differ paused paused-again "${mute_box[@]}" || fail "the mute option was not kept"
menu_key Return
wait_for 600 log_has "$resumed" || fail "Resume did not close the pause menu"

# Flying into the enemies without firing costs every life, in this wave or, when the ship outlives
# a wave whose enemies fly away, in a later one: game over and the hall of fame, over the main
# menu.
xdotool keydown Up
wait_for 2400 log_has "$over" || { xdotool keyup Up; fail "no game over"; }
xdotool keyup Up
wait_for 100 log_has "$on_top ContextHallOfFame." || fail "the hall of fame did not follow the game over"
sleep 2
save_frame halloffame
frame_lit halloffame 100000
back_to_menu
# The main menu saves the table: it holds the player's entry, signed (it counts for the career),
# at the wave the game ended in: the one the mission was continued from, unless the log says a
# later one came.
over_wave=$(tr -d '\r' < "$log" | grep -o "${console}Wave is now [0-9]*" | tail -1 | grep -o '[0-9]*$' || echo 2)
python3 "$(dirname "$0")/lib/records.py" high-scores "$data/QX7Pellavin.hst" > "$tmp/table.txt" ||
  fail "the high-score table could not be read"
read -r best_score best_wave _ signed _ < <(awk '$5 == "Ann"' "$tmp/table.txt") ||
  fail "the high-score table has no entry of Ann: $(cat "$tmp/table.txt")"
[ "$signed" = signed ] || fail "Ann's entry is not signed"
[ "$best_wave" -eq "$over_wave" ] || fail "Ann's entry is at wave $best_wave, not at wave $over_wave"
[ "$best_score" -gt 0 ] || fail "Ann's entry scores $best_score"
echo "the hall of fame: Ann, $best_score points at wave $best_wave"
cp "$data/QX7Pellavin.hst" "$tmp/table.hst"
career_statistics statistics-played
frames_same_text statistics-new statistics-played "${statistics[@]}" && fail "the career statistics did not change"
quit_by_escape
check_clean_run

# --- third start: what the game over left ---
start_past_story
cmp -s "$data/QX7Pellavin.hst" "$tmp/table.hst" || fail "the high-score table changed on a start"
open_menu_row 3 ContextHallOfFame.
sleep 1
save_frame halloffame-again
back_to_menu 1
career_statistics statistics-kept
text_slack=40 frames_same_text statistics-played statistics-kept "${statistics[@]}" || fail "the career statistics were not kept"
open_career_menu
save_frame career-over
frame_shows career-over label 20 "${continue_label[@]}" && fail "the mission lost by the game over can be continued"
back_to_menu
quit_by_escape
check_clean_run
echo "ok: a mission saved after wave 1, continued at wave 2 after a restart and played to game over at wave $over_wave;" \
  "the profile, the table, the career statistics and the mute option were kept"
