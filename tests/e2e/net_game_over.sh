#!/usr/bin/env bash
# A LAN game between two copies of the real program played to its game over: each copy on its own X
# server with its own data folder, over real sockets, driven by keyboard. A first start of copy A
# names its player; copy B starts from that data folder. A serves, B joins, and both ships fly into
# the enemies without firing until every life is lost. The game over reaches both copies, the
# host's too, whose server goes only after its players have it: each stops with "Game over." and
# neither is told of a disconnection. Frames of the stop screens: frame-<copy>-game-over.bmp under
# the build folder.
# Usage: net_game_over.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=900
source "$(dirname "$0")/lib/net.sh"

new_copy A
# No master server: a LAN game needs none.
first_start Ann 127.0.0.1:9 2
new_copy B A
serve_and_join A B
ram_until_all "$said Game over." A B
for name in A B; do
  use_copy $name
  wait_for 100 log_has "$said Stop." || fail "$name did not stop at the game over"
  log_in_order "$said Play!" "$said Game over." "${state}8" "$said Stop."
  log_has "$said Disconnected from server." && fail "$name was told of a disconnection at the game over"
  log_has "$said Emergency exit requested." && fail "$name's game ended by an emergency exit"
done
for name in A B; do
  use_copy $name
  save_copy_frame game-over
  cancel_to_menu
  quit_by_escape
  check_clean_run
done
echo "ok: a LAN game of two copies flown to its game over, which both were told of"
