#!/usr/bin/env bash
# Internet games between copies of the real program, each on its own X server with its own data
# folder, over real sockets, driven by keyboard (net_lan.sh plays a LAN game and its recording). A
# first start of copy A names its player; its saved options then get what the network wizard would
# set (the master-server stand-in on the loopback, two players at most in a hosted game) and
# copies B and C start from that data folder. Internet: A registers and waits; B registers and is
# matched with A; both play. C, a third copy, is not let into the full game. The stand-in then
# stops answering: new games of A and B give up after three attempts with the advice to run the
# network wizard. A copy that cannot have the LAN port says so and stays. Last, a LAN game with
# 10 % of the datagrams lost on both sides still ends the prologue on both, with the same game
# states and the same scores. Frames of each step: frame-<copy>-<step>.bmp under the build folder.
# Usage: net_games.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=1300
source "$(dirname "$0")/lib/net.sh"

"$bin/masterserver" --listen 127.0.0.1:0 --interval 30 > "$net_root/master.txt" 2>&1 &
master_pid=$!
helpers+=("$master_pid")
wait_for 100 grep -q "Listening on" "$net_root/master.txt" || fail "the master-server stand-in did not start"
master=$(sed -n 's/.*Listening on \([0-9.:]*\).*/\1/p' "$net_root/master.txt")

new_copy A
first_start Ann "$master" 2
new_copy B A
new_copy C A

# --- Internet: A registers and waits, B is matched with it; C finds no room ---
use_copy A
start_to_menu
start_net_game 3 0
wait_for 100 log_has "$said Successful registration!" || fail "A did not register with the stand-in"
wait_for 100 log_has "${state}2" || fail "A did not wait for a match"
use_copy B
start_to_menu
start_net_game 3 0
wait_for 150 log_has "$said Matched with: " || fail "B was not matched"
wait_for 150 log_has "$said Play!" || fail "B did not reach play in the Internet game"
use_copy A
wait_for 150 log_has "$said Matched with: " || fail "A was not matched"
wait_for 150 log_has "$said Play!" || fail "A did not reach play in the Internet game"
host=A
log_has "$said Game will be hosted on this computer." || host=B
sleep 3
for name in A B; do
  use_copy $name
  save_copy_frame internet-play
done
use_copy C
start_to_menu
start_net_game 3 0
wait_for 100 log_has "$said Successful registration!" || fail "C did not register with the stand-in"
# The game of A and B has no room for a third player: the stand-in matches C with no one.
wait_for 200 log_has "$said No suitable games found." || fail "C was not told that no game has room"
log_has "$said Matched with: " && fail "C was matched with a full game"
save_copy_frame internet-full

# --- the stand-in stops answering: new Internet games give up after three attempts ---
kill -STOP "$master_pid"
if [ $host = A ]; then guest=B; else guest=A; fi
use_copy $guest
told=$(log_count "$said Disconnected from server.")
use_copy $host
leave_game $(($(log_count "$said Emergency exit requested.") + 1))
use_copy $guest
wait_for 150 log_count_reaches "$said Disconnected from server." $((told + 1)) ||
  fail "the player who joined was not told that the host quit"
for name in A B; do
  use_copy $name
  try_again
done
for name in A B; do
  use_copy $name
  wait_for 200 log_has "$said Try running the network wizard again." || fail "$name waited on a silent stand-in"
  log_in_order "${state}1" "$said Registering..." "$said Attempt 1: No response." "$said Attempt 2: No response." \
    "$said Attempt 3: No response." "$said Try running the network wizard again." "${state}8"
  save_copy_frame internet-silent
done
use_copy C
cancel_to_menu
kill -CONT "$master_pid"

# --- a port held by another program: the LAN host says so and stays ---
python3 -c 'import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 23006))
time.sleep(600)' &
holder=$!
helpers+=("$holder")
use_copy C
stops=$(log_count "$said Stop.")
start_net_game 2 0
wait_for 150 log_count_reaches "$said Stop." $((stops + 1)) || fail "C did not stop"
log_in_order "$said No replies. Creating server..." \
  "$said SERVER failure: bind() to 0.0.0.0:23006 failed with error WSAEADDRINUSE." "${state}8" "$said Stop."
sleep 1
save_copy_frame port-taken
kill -0 "$pid" || fail "C ended"
cancel_to_menu
quit_by_escape
check_clean_run
kill "$holder"

# --- 10 % of the datagrams lost on each side of a LAN game ---
for name in A B; do
  use_copy $name
  cancel_to_menu
  quit_by_escape
  check_clean_run
  set_network_option emulatedLoss 0.1
done
serve_and_join A B
log_has "Emulating a poor link: loss 0.10" || fail "A did not take the loss setting"
fire_until_all "Wave is now 1" A B
watch_scores A B lossy-scores
sleep 2
declare -A states=()
for name in A B; do
  use_copy $name
  states[$name]=$(log_lines "C  GameController::local_")
  save_copy_frame lossy-wave
done
[ "${states[A]}" = "${states[B]}" ] || fail "A and B went through different game states: ${states[A]} / ${states[B]}"
scores_alike
for name in B A; do
  use_copy $name
  leave_game 1
  cancel_to_menu
  quit_by_escape
  check_clean_run
done
echo "ok: Internet games between copies, a lost host, a silent stand-in, a taken port, and a lossy LAN game with the same scores on both"
