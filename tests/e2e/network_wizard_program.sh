#!/usr/bin/env bash
# The network wizard in the real program under Xvfb, as a new player meets it: the master-server
# stand-in and the web-service stand-in (started with --master naming it) run on loopback, and the
# user configuration names the web service. A first start names its player, chooses Internet on the
# game-mode screen and Next: the wizard opens instead of the game. Full screen with "Run test on
# desktop" ticked, one Next puts the game in a window and runs the connection test there, which
# names the master stand-in; Next goes on to the speed test with full screen back. It measures the
# program's own frame rate, and its verdict must agree with the average it shows. A machine too
# loaded for 20 frames a second is told so; Cancel and the wizard once more, the program's clock
# slowed down by what the last test measured (lib/ScaledClock.cpp), so that its frames count as fast
# enough on any machine. Then the network configuration, the map (a click on the player's place), and
# Finish, which goes on to the Internet mode's game settings and through them to an Internet
# game, which registers with that master. The record the main menu saves holds the network as set
# up, with that master. Then, from the options, the wizard with the web stand-in stopped: the
# failure, the two advice lines, and Next on to the speed test; last, the wizard with "Run test on
# desktop" ticked by hand, put in a window by Next for the test and left by Cancel. The master server is cleared
# in the saved record. Full screen is read from the X window itself (its size and place against the
# screen's). The pages are driven by the menus' keys: the pointer is put beside a button, clear of any item, and
# the arrow key towards it moves onto it; Return clicks. Frames: frame-A-<page>.bmp under the build
# folder's e2e-frames/network_wizard_program.
# Usage: network_wizard_program.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=600
# A smaller screen: the software renderer's frames are cheaper.
E2E_SCREEN=800x600x24
source "$(dirname "$0")/lib/net.sh"
wizard="$on_top ContextNetworkWizard1."

"$bin/masterserver" --listen 127.0.0.1:0 > "$net_root/master.txt" 2>&1 &
helpers+=("$!")
wait_for 100 grep -q "Listening on" "$net_root/master.txt" || fail "the master-server stand-in did not start"
master=$(sed -n 's/.*Listening on \([0-9.:]*\).*/\1/p' "$net_root/master.txt")
"$bin/webservice" --listen 127.0.0.1:0 --master "$master" > "$net_root/web.txt" 2>&1 &
web_pid=$!
helpers+=("$web_pid")
wait_for 100 grep -q "Listening on" "$net_root/web.txt" || fail "the web-service stand-in did not start"
web=$(sed -n 's/.*Listening on \([0-9.:]*\).*/\1/p' "$net_root/web.txt")

new_copy A
mkdir -p "$data"
# The program's clock runs at the rate this file holds (lib/ScaledClock.cpp), 1 until a speed test
# fails; the sanitizers' runtime, where the program has one, is loaded first.
clock_rate="$net_root/clock-rate"
set_clock_rate() { printf '%-31s\n' "$1" | dd of="$clock_rate" conv=notrunc status=none; }
set_clock_rate 1
sanitizers=$(ldd "$bin/vellaron" | awk '/libasan/ { print $3 }')
program_env=(SCALED_CLOCK_FILE="$clock_rate" LD_PRELOAD="${sanitizers:+$sanitizers:}$bin/libscaled_clock.so")
printf '[XafNetwork]\r\nwebService=%s\r\n' "$web" > "$data/QX7Pellavin.cfg"

# --- the window as the X server has it ---
# "x y width height" of the window on the screen.
window_geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
screen_size() { xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'; }
covers_screen() { [ "$(window_geometry)" = "0 0 $(screen_size)" ]; }
windowed() {
  local x y w h sw sh
  read -r x y w h < <(window_geometry)
  read -r sw sh < <(screen_size)
  [ "$w" -lt "$sw" ] && [ "$h" -lt "$sh" ]
}
# Waits for the window to cover the screen ("full") or to stand in it smaller ("window"); the
# keyboard stays with it.
wait_window() {
  if [ "$1" = full ]; then
    wait_for 100 covers_screen || fail "$2: the window does not cover the screen ($(window_geometry))"
  else
    wait_for 100 windowed || fail "$2: the window still covers the screen ($(window_geometry))"
  fi
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

# --- the menus' keys ---
# The window pixel of a point in menu units (x to the right and y up from the screen's middle): the
# 800 × 480 units stand letterboxed in the middle of the window.
unit_pixel() {
  local x y w h
  read -r x y w h < <(window_geometry)
  awk -v w="$w" -v h="$h" -v x="$1" -v y="$2" \
    'BEGIN { s = w / 800 < h / 480 ? w / 800 : h / 480; printf "%d %d\n", w / 2 + x * s, h / 2 - y * s }'
}
# The pointer put at the unit point ($1, $2), then the arrow key $3, which moves it onto the item
# nearest that way, and Return, which clicks it.
choose() {
  local px py
  read -r px py < <(unit_pixel "$1" "$2")
  pointer_then_arrow "$px" "$py" "$3"
  menu_key Return
}
# The corner buttons of a page (Next or Finish at the right, Cancel at the left, 80 units in from
# the 385-unit edge, 200 units below the middle) and the checkbox above Next.
next_button() { choose 395 -200 Left; }
cancel_button() { choose -395 -200 Right; }
desktop_checkbox() { choose 395 -150 Left; }
# A click of the pointer at the unit point.
click_at() {
  local px py
  read -r px py < <(unit_pixel "$1" "$2")
  xdotool mousemove --window "$window" "$px" "$py"
  sleep 0.5
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  sleep 0.6
}
# The step $1: the command after $2 brings the line $2 to the log once more within 30 s.
step() {
  local what=$1 line=$2 before
  shift 2
  before=$(log_count "$line")
  "$@"
  wait_for 300 log_count_reaches "$line" $((before + 1)) || fail "$what did not bring up: $line"
}
saving="Global::saveUserData(): Saving."
# The record the main menu saves holds "<set up> <master server>" as $1 (within 5 s: the log's line
# comes before the file is written).
saved_network() { python3 "$(dirname "$0")/lib/records.py" network "$data/QX7Pellavin.hst"; }
saved_network_is() { [ "$(saved_network)" = "$1" ]; }
expect_saved() { wait_for 50 saved_network_is "$1" || fail "$2: the record holds '$(saved_network)', not '$1'"; }
# Options, then the wizard by its row, the fifth from the top.
open_wizard_from_options() {
  menu_row 5
  menu_key Return
}

start_past_story
enter_name Ann
wait_window full "the first start"
echo "${SECONDS} s: the main menu"

# --- a new player's first Internet game opens the wizard ---
# From the main menu, the Internet mode and Next. A loaded machine can lose a key on the way and
# open another mode's screen, or the wizard of the Internet game with friends: Cancel and Escape
# lead back to the main menu, and the way is taken again.
open_wizard_from_menu() {
  local attempt wizards
  for attempt in 1 2 3; do
    wizards=$(log_count "$wizard")
    open_game_modes
    for key in Down Down Down Down Return; do menu_key "$key"; done
    next_button
    if wait_for 300 log_count_reaches "$wizard" $((wizards + 1)); then
      [ "$(log_lines "$modes" | tail -1)" = "$modes 3, bFriendsGame=0" ] && return 0
      wait_window full "another mode's wizard"
      step "Cancel on another mode's wizard" "$on_top ContextStartGame." cancel_button
      wait_window full "Cancel on another mode's wizard"
    fi
    back_to_menu
  done
  fail "no way to the wizard from the Internet mode"
}
# The wizard's first two pages, opened by the command after $1, and the speed test with the
# program's clock at the rate $1; the test's average goes to speed, and speed_passed says whether it
# passed.
connection_and_speed_test() {
  local rate=$1
  shift
  "$@"
  log_has "$modes 3, bFriendsGame=0" || fail "the Internet mode was not chosen"
  wait_window full "the wizard's first page"
  sleep 1
  save_copy_frame wizard-intro
  # Full screen, "Run test on desktop" ticked: Next puts the game in a window and runs the test
  # there; the reply names the master stand-in.
  local verdicts last
  step "Next on the wizard" "$said Done." next_button
  log_in_order "$said Starting..." "$said Connection test was successful." "$said Done."
  wait_window window "the finished test"
  save_copy_frame wizard-done
  verdicts=$(($(log_count "$said Success.") + $(log_count "$said Failed.")))
  set_clock_rate "$rate"
  step "Next after the test" "$on_top ContextSpeedTest." next_button
  # Three seconds on the program's clock, and the time to the page's turn.
  wait_for "$(awk -v r="$rate" 'BEGIN { printf "%d", 150 + 30 / r }')" verdicts_exceed "$verdicts" ||
    fail "the speed test gave no verdict"
  set_clock_rate 1
  wait_window full "the speed test"
  save_copy_frame speed-test
  speed=$(log_lines "$said Average frames per second: " | tail -1 | sed 's/.*: //')
  last=$(log_lines "$said " | tail -1)
  echo "speed test: $speed frames a second on the clock at the rate $rate: $last"
  [[ "$speed" =~ ^[0-9]+\.[0-9]$ ]] || fail "the speed test showed no average: '$speed'"
  # The average is shown to a tenth: 20.0 may have passed or failed.
  if [ "$last" = "$said Success." ]; then
    speed_passed=1
    awk -v a="$speed" 'BEGIN { exit !(a >= 20.0) }' || fail "the speed test passed at $speed frames a second"
  else
    speed_passed=0
    awk -v a="$speed" 'BEGIN { exit !(a <= 20.0) }' || fail "the speed test failed at $speed frames a second"
    local -a lines expected=("$said Average frames per second: $speed"
      "$said Your computer isn't fast enough to support network games."
      "$said You need at least 20 frames per second." "$said Failed.")
    mapfile -t lines < <(log_lines "$said" | tail -4)
    [ "${lines[*]}" = "${expected[*]}" ] || fail "not the failed speed test's lines: ${lines[*]}"
  fi
}
# Cancel on a failed speed test leads back to the game modes. A loaded machine can drop the key
# that reaches Cancel in the frames after the pointer moved: then it is pressed again.
cancel_failed_test() {
  local modes_shown attempt
  modes_shown=$(log_count "$on_top ContextStartGame.")
  for attempt in 1 2 3; do
    cancel_button
    if wait_for 300 log_count_reaches "$on_top ContextStartGame." $((modes_shown + 1)); then
      wait_window full "Cancel on a failed speed test"
      return 0
    fi
  done
  fail "Cancel on a failed speed test did not lead back to the game modes"
}
verdicts_exceed() { [ $(($(log_count "$said Success.") + $(log_count "$said Failed."))) -gt "$1" ]; }
# A failed speed test: Cancel leads back to the game modes, and the wizard is run once more, its
# speed test on a clock slowed down to the rate at which the frames the machine drew in the last
# test count as 40 a second (at most half the system's, at least a twentieth).
rate=1
connection_and_speed_test "$rate" open_wizard_from_menu
for attempt in 1 2; do
  [ "$speed_passed" = 1 ] && break
  cancel_failed_test
  rate=$(awk -v r="$rate" -v a="$speed" 'BEGIN { r = r * a / 40; printf "%.4f", (r > 0.5 ? 0.5 : (r < 0.05 ? 0.05 : r)) }')
  connection_and_speed_test "$rate" step "Next on the Internet mode" "$wizard" next_button
done
[ "$speed_passed" = 1 ] || fail "the speed test failed on a clock slowed down to the rate $rate"
step "Next on the speed test" "$on_top ContextNetworkConfiguration." next_button
save_copy_frame network-configuration
step "Next on the network configuration" "$on_top ContextLocation." next_button
# Finish waits for a place: a click on the map, north of its middle (Paris on the 768 × 384 units).
click_at 5 104
save_copy_frame location
texts_read A-location "read_wizard_*"
step "Finish" "$on_top ContextGameSettings." next_button
echo "${SECONDS} s: the wizard finished"

# --- the game settings after Finish, then an Internet game that registers with the wizard's master ---
step "Next on the game settings" "$started 3, bFriendsGame=0, bDoNotMatch=0" next_button
wait_for 150 log_has "$said Successful registration!" || fail "the Internet game did not register"
wait_for 50 grep -q "Registered 127.0.0.1:" "$net_root/master.txt" || fail "the master stand-in saw no registration"
echo "master stand-in: $(grep -m1 "Registered 127.0.0.1:" "$net_root/master.txt")"
save_copy_frame internet-registered
# The main menu saves the record: the network set up, with the master stand-in.
step "Cancel on the Internet game" "$saving" cancel_to_menu
expect_saved "1 $master" "after the wizard"
echo "${SECONDS} s: the Internet game registered; the record saved"

# --- the web stand-in stopped: the failure, the advice, and Next still leads on ---
kill -TERM "$web_pid"
wait "$web_pid" 2>/dev/null || true
open_menu_row 4 ContextOptions.
step "the options' Network Wizard" "$wizard" open_wizard_from_options
wait_window full "the wizard from the options"
# The network is set up: "Run test on desktop" starts clear and Next runs the test at once.
dones=$(log_count "$said Done.")
step "Next with the web stand-in stopped" "$said You can continue, but some network features will be unavailable." \
  next_button
covers_screen || fail "the test left full screen with \"Run test on desktop\" clear"
mapfile -t said_lines < <(log_lines "$said")
count=${#said_lines[@]}
[[ "${said_lines[$((count - 3))]}" == "$said Could not connect"* ]] ||
  fail "no connection failure before the advice: ${said_lines[$((count - 3))]}"
[ "${said_lines[$((count - 2))]}" = "$said Please check your internet connection and try again." ] ||
  fail "no advice to check the connection: ${said_lines[$((count - 2))]}"
[ "$(log_count "$said Done.")" -eq "$dones" ] || fail "a failed test said Done."
save_copy_frame wizard-failed
step "Next after the failure" "$on_top ContextSpeedTest." next_button
step "Cancel on the speed test" "$on_top ContextOptions." cancel_button
echo "${SECONDS} s: the failure path"

# --- "Run test on desktop" ticked by hand: Next tests in a window, Cancel restores full screen ---
step "the options' Network Wizard" "$wizard" open_wizard_from_options
wait_window full "the wizard opened again"
desktop_checkbox
next_button
wait_window window "Next with \"Run test on desktop\" ticked"
save_copy_frame wizard-cancel-windowed
step "Cancel on the wizard" "$on_top ContextOptions." cancel_button
wait_window full "Cancel"
step "Escape on the options" "$saving" tap Escape
expect_saved "1 0.0.0.0:0" "after the failed test"
echo "${SECONDS} s: Cancel restored full screen; the record saved"

quit_by_escape
check_clean_run
echo "ok: the wizard from a first Internet game to Finish against the stand-ins, an Internet game registered" \
  "with its master; the failure path; full screen left and restored, read from the window"
