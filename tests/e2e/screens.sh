#!/usr/bin/env bash
# The real program's first screens under Xvfb, as a new user meets them on a first start: loading,
# the logo splash, the intro story and the main menu come up in that order (a frame of each is
# saved with F9); a pointer press skips the story, the first player's name is typed into the
# dialog that covers the menu. Each entry of the menu's column (players, game modes, hall of fame,
# options, credits) opens its screen, named in the log, and Escape comes back; a second player is
# added, and the keyboard options and the new career's unlockables open. On each of these screens
# (the scrolling credits aside) every text reads at 4.5:1 or better against what lies behind it
# (lib/contrast.py over the regions of lib/regions.txt), greyed rows and plated texts among them;
# the website link asks nothing, and with no browser says the page could not be opened ("Failed." and the
# address, with no hint of the items under the box) and runs on; Escape then Yes ends
# the program with status 0 and the numbered shut-down lines. The full-screen window covers the screen without a window manager and its
# capture shows the menu. With E2E_FRAMES set to a folder, the saved frames are copied there to be looked
# at. tests/e2e/crash_command.sh goes on from the menu to the crash command.
# Usage: screens.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=560
source "$(dirname "$0")/lib/screens.sh"

# The browser is a stand-in that takes no page, whatever this machine has: it writes the address
# down and fails at once, as xdg-open does where no browser is installed.
mkdir "$tmp/browser"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\nexit 3\n' "$tmp/browser" > "$tmp/browser/xdg-open"
chmod +x "$tmp/browser/xdg-open"
program_env+=("PATH=$tmp/browser:$PATH")
start
wait_for 100 log_has "$splash" || fail "the logo splash did not come up"
save_frame splash
# The splash ends by itself; the story's title logo and legal notice show from 6 s of its clock.
wait_for 100 log_has "$story" || fail "the intro story did not follow the splash"
sleep 7
save_frame story
skip_story
sleep 1
save_frame name
enter_name Ann
save_frame menu
log_has "Global::saveUserData(): Saving." || fail "the main menu did not save the user data"
# Full screen on this bare X server, with no window manager to carry the request out: the window
# covers the screen all the same, and the capture holds what is drawn.
geometry=$(xwininfo -id "$window")
for line in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 1024" "Height: 768"; do
  grep -qF "$line" <<< "$geometry" || fail "the full-screen window does not cover the screen: $geometry"
done
frame_lit menu 100000
texts_read menu "read_menu_*"

# Every entry of the menu's column opens its screen, and Escape comes back to the menu.
menus=$(log_count "$menu")
for entry in 1:ContextPlayers:players 2:ContextStartGame:modes 3:ContextHallOfFame:halloffame \
             4:ContextOptions:options 5:ContextCredits:credits; do
  IFS=: read -r row screen name <<< "$entry"
  menu_row "$row"
  keys_until "$on_top $screen." 1 Return
  sleep 1
  save_frame "$name"
  frame_lit "$name" 100000
  [ "$name" = credits ] || texts_read "$name" "read_${name}_*"
  menus=$((menus + 1))
  keys_until "$menu" "$menus" Escape
done

# The texts that are easiest to lose read as well: a player who is not the current one (a second
# player is added: Bo, then current), the greyed rows of the keyboard options and the locked
# unlockables of a new career.
open_menu_row 1 ContextPlayers.
names=$(log_count "$on_top ContextEnterName.")
xdotool mousemove --window "$window" 295 547 click 1
wait_for 100 log_count_reaches "$on_top ContextEnterName." $((names + 1)) || fail "Add player did not ask for a name"
sleep 1
xdotool type --delay 100 Bo
# The name dialog takes no navigation keys: Return there is a key of its own.
press_until Return "ProfileManager::onCurrentProfileChanged(): Changing profile to 'Bo'..." 1
pointer_aside
save_frame players-two
texts_read players-two "read_twoplayers_*"
back_to_menu 1
open_menu_row 4 ContextOptions.
for screen in ContextControls. ContextKeyboardOptions.; do
  screens=$(log_count "$on_top $screen")
  xdotool mousemove --window "$window" 512 319 click 1
  wait_for 100 log_count_reaches "$on_top $screen" $((screens + 1)) || fail "no $screen from the options"
  sleep 1
done
pointer_aside
save_frame keyboard
texts_read keyboard "read_keyboard_*"
back_to_menu 3
open_career_menu
keys_until "$on_top ContextCareerUnlockables." 1 Down Down Return
pointer_aside
save_frame unlockables
texts_read unlockables "read_unlockables_*"
back_to_menu 3

# The website link asks nothing: it hands the page to the browser at once, and with none to take it
# (the stand-in takes none) the program says so, with the address, and runs on: a key brings the
# menu back. The pointer stays on the link below the box: the hint line shows none of its hint.
boxes=$(log_count "$on_top ContextMessageBox.")
xdotool mousemove --window "$window" 900 639 click 1
wait_for 300 log_has "No browser opened the link" || fail "the website link did not hand the page on"
wait_for 100 log_count_reaches "$on_top ContextMessageBox." $((boxes + 1)) || fail "no word that the page could not be opened"
sleep 1
grep -q "readme.htm$" "$tmp/browser/opened" || fail "the browser was not handed the page"
save_frame link-failed
texts_read link-failed "read_failed_*"
# A line of hint lights most columns across the middle of the hint line; a snowflake drifting
# through lights a few.
hint_columns=$(frame_mask link-failed bright "${hint_middle[@]}" |
               awk -v width=$((hint_middle[3] - hint_middle[2])) '$1 == 1 { lit[(NR - 1) % width] = 1 }
                 END { n = 0; for (column in lit) n++; print n }')
[ "$hint_columns" -lt 72 ] || fail "the hint line shows a hint of an item under the box ($hint_columns columns lit)"
menus=$(log_count "$menu")
keys_until "$menu" $((menus + 1)) Return
kill -0 "$pid" || fail "the program ended after the link"
log_has "Xaf::~Xaf(): Done. Clean exit." && fail "the program closed after the link"

# Escape asks first, with the pointer on Yes, which Enter clicks: the question's frame is saved.
quit_by_escape question
expected=("Loader::Loader(): Loading resources..." "$splash" "$story" "$menu" "$menu"
          "deleteXAF(): XAF shutting down..." "Xaf::~Xaf(): Initiating shutdown...")
for n in $(seq 1 14); do expected+=("Xaf::~Xaf(): $n..."); done
expected+=("Xaf::~Xaf(): Done. Clean exit.")
log_in_order "${expected[@]}"
check_clean_run
echo "ok: loading, logo splash, intro story, name, main menu; Escape and Yes ended it"
