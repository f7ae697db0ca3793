#!/usr/bin/env bash
# A LAN game between two copies of the real program, each on its own X server with its own data
# folder, over real sockets, driven by keyboard, and its recording played back by a third. A
# first start of copy A names its player; copy B starts from that data folder. A finds no game and
# serves its own on the LAN port; B finds it by broadcast and joins; both play the prologue until
# both logs say wave 1 has come, and the two copies' scoreboards show the same scores until the
# next story opens. B leaves (A goes on and says so), A pauses, B joins the paused game, A quits:
# B is told the server went and stops with Try again; Cancel returns to the menu. A fresh copy D,
# holding only A's recording of the game, plays it from the game-mode screen to its end: its
# client goes through A's game states and its scoreboard shows the scores A's showed. Frames of
# each step: frame-<copy>-<step>.bmp under the build folder.
# Usage: net_lan.sh <folder of the built program>
set -euo pipefail

# Played in real time and played back behind it: half an hour at most on a machine loaded to 30.
E2E_TIMEOUT=2000
source "$(dirname "$0")/lib/net.sh"
server_said="Console::addLine(): > S       "

new_copy A
# No master server: a LAN game needs none.
first_start Ann 127.0.0.1:9 2
new_copy B A

# --- A serves, B joins ---
serve_and_join A B
log_in_order "${state}5" "${state}6" "$said No replies. Creating server..." "${state}3" "$said Waiting for remote client..."
log_in_order "$said Waiting for remote client..." "${state}5" "${state}6" "${state}7"
sleep 2
save_copy_frame lan-play
use_copy B
save_copy_frame lan-play
# The new game's story runs out by itself (on the server's clock, so it may be over already); the
# two ships fire until the prologue's boss falls.
fire_until_all "Wave is now 1" A B
# The scores kept are the newest that A showed through a whole turn of the scoreboard's columns (a
# late bonus may still come in), by the time the next story opens or after it.
wave_over="C  GameController::local_onStateChange |   Story 2 opens."
watch_scores A B lan-scores "$net_root/A/data/Tollervane/QX7Pellavin/3.85/QX7Pellavin.log" "$wave_over"
# The client side of each copy has gone through the same game states (the stories and the waves),
# and each shows both players' scores alike.
# Both frames are taken before either is measured: the next story soon covers the HUD.
declare -A states=()
for name in A B; do
  use_copy $name
  states[$name]=$(log_lines "C  GameController::local_")
  save_copy_frame lan-wave
done
for name in A B; do
  use_copy $name
  frame_lit "$name-lan-wave" 100000
  texts_read "$name-lan-wave" "read_scoreboard_*"
done
[ "${states[A]}" = "${states[B]}" ] || fail "A and B went through different game states: ${states[A]} / ${states[B]}"
scores_alike
# B stays until the next story covers the HUD: A's recording holds the whole time the scoreboard
# shows the scores after the wave, which the playback turns through all its columns.
use_copy A
wait_for 300 log_has "$wave_over" || fail "A's game did not go on to the next story"

# B leaves: A goes on and says so. B joins again.
use_copy B
leave_game 1
log_in_order "$said Emergency exit requested." "${state}8" "$said Stop."
use_copy A
wait_for 100 log_has "$said Player 'Ann' has left the game." || fail "A did not say that B left"
log_has "$said Stop." && fail "A stopped when B left"
# A pauses: Escape ends the story if it still shows, and the next press opens the pause menu. B
# joins the paused game and has the pause menu open over the frozen game, which shows lit beside
# the menu; A's Escape resumes it.
paused="OverlayPointer::onActivate(): Showing the pause menu."
press_until Escape "$paused" 1
use_copy B
try_again
wait_for 150 log_count_reaches "$said Play!" 2 || fail "B did not join again"
wait_for 100 log_has "$paused" || fail "B did not join the paused game"
save_copy_frame lan-rejoin-paused
frame_lit B-lan-rejoin-paused 100000 "${paused_field[@]}"
use_copy A
keys_until "OverlayPointer::onDeactivate(): Closing the pause menu." 1 Escape
wait_for 100 log_count_reaches "${server_said}MyRootObject::server_playerConnected |   Player 'Ann' joined." 2 ||
  fail "A did not see B join again"
# A quits: B is told and stops, with Try again; Cancel and Escape return to the main menu. A's
# client recorded the game from its start to here.
leave_game 1
states[A]=$(log_lines "C  GameController::local_")
use_copy B
wait_for 150 log_has "$said Disconnected from server." || fail "B was not told that A quit"
wait_for 50 log_count_reaches "$said Stop." 2 || fail "B did not stop"
sleep 1
save_copy_frame lan-server-gone
for name in A B; do
  use_copy $name
  cancel_to_menu
  sleep 1
  quit_by_escape
  check_clean_run
done
use_copy A
cp "$data/crash.QX7Pellavin.net" "$net_root/lan.net" || fail "A's game left no recording"

# --- a fresh copy plays A's recording back ---
new_copy D
mkdir -p "$data"
cp "$net_root/lan.net" "$data/crash.QX7Pellavin.net"
start_past_story
enter_name Bea
# Meanwhile its screen is watched for the scoreboard of A's game, saved when it shows.
scoreboard shows 1800 "${copy_screen[D]}" "$net_root/lan-scores.json" "$log" "$said Playback finished." \
  "$E2E_FRAMES/frame-D-playback-scores.bmp" &
watcher=$!
play_back
wait "$watcher" || fail "the playback's scoreboard never showed the scores of A's game"
[ "$(log_lines "C  GameController::local_")" = "${states[A]}" ] ||
  fail "the playback went through other game states than A's game: $(log_lines "C  GameController::local_") / ${states[A]}"
# Cancel on the stop screen leads back to the game modes; Escape closes them.
cancel_to_menu
quit_by_escape
check_clean_run
echo "ok: a LAN game between two copies, with the same scores on both, a player leaving and the host quitting;" \
  "its recording played back by a third copy to the same game states and scores"
