#!/usr/bin/env bash
# A new player under Xvfb who holds the fire key: pressed on the intro story it skips it, and held
# on while the main menu and its name dialog come up, the keyboard repeating it, it types nothing
# into the name, which is taken as typed. Then the main menu's Website link, with a browser that
# answers late: one that fails after four seconds leaves the game running and drawing meanwhile,
# then "Failed." comes up with the address and the game runs on; one that takes the page ends the
# program cleanly once it has answered.
# Usage: links.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=240
source "$(dirname "$0")/lib/screens.sh"

# The browser is a stand-in, whatever this machine has: it writes the address down, sleeps the
# seconds of the first word of $tmp/browser/answer, touches $tmp/browser/answered and ends with the
# status of the second word.
mkdir "$tmp/browser"
cat > "$tmp/browser/xdg-open" << EOF
#!/bin/sh
printf '%s\n' "\$1" >> "$tmp/browser/opened"
read -r seconds status < "$tmp/browser/answer"
sleep "\$seconds"
touch "$tmp/browser/answered"
exit "\$status"
EOF
chmod +x "$tmp/browser/xdg-open"
program_env+=("PATH=$tmp/browser:$PATH")

start
wait_for 100 log_has "$splash" || fail "the logo splash did not come up"
press_until space "$story" 1
skip_story_holding_fire
save_frame name
enter_name Ann
echo "the fire key held across the story's end and the name dialog's start typed nothing into the name"

handed="MenuItemLink::onClick(): Handing the link '"
handed_count() { tr -d '\r' < "$log" | grep -cF -- "$handed" || true; }
website() {
  local clicks
  clicks=$(handed_count)
  rm -f "$tmp/browser/answered"
  xdotool mousemove --window "$window" 900 639 click 1
  wait_for 300 eval '[ "$(handed_count)" -gt "$clicks" ]' || fail "the website link handed nothing on"
}

# A late failure: the game runs and draws meanwhile (a turn takes the F9 screenshot before the
# stand-in answers), then says so and runs on.
echo "4 3" > "$tmp/browser/answer"
boxes=$(log_count "$on_top ContextMessageBox.")
website
save_frame waiting
[ ! -e "$tmp/browser/answered" ] || [ "$tmp/frame-waiting.bmp" -ot "$tmp/browser/answered" ] ||
  fail "no frame was drawn while the browser had not answered"
wait_for 300 log_has "No browser opened the link" || fail "the late failure was not heard"
[ -e "$tmp/browser/answered" ] || fail "the failure was reported before the browser answered"
wait_for 100 log_count_reaches "$on_top ContextMessageBox." $((boxes + 1)) || fail "no word that the page could not be opened"
save_frame link-failed
kill -0 "$pid" || fail "the program ended after the failed link"
menus=$(log_count "$menu")
keys_until "$menu" $((menus + 1)) Return
echo "a browser that failed after four seconds: \"Failed.\", and the game ran on"

# A browser that takes the page, a second later: the program ends once it has.
echo "1 0" > "$tmp/browser/answer"
website
wait_exit
[ "$status" -eq 0 ] || fail "the program ended with status $status after the link"
log_has "Opened the link '" || fail "the taken page was not logged"
log_has "Xaf::~Xaf(): Done. Clean exit." || fail "no clean exit after the link"
[ "$(grep -c "readme.htm$" "$tmp/browser/opened")" = 2 ] || fail "the browser was not handed the page twice: $(cat "$tmp/browser/opened")"
check_clean_run
echo "ok: the held fire key typed nothing into the name; a late failure said so, a taken page ended the program"
