#!/usr/bin/env bash
# The main menu's crash command under Xvfb, in two runs on one data folder: the fire key skips the
# splash and a pointer press the story; once a name is entered, Control+Alt+X ends the program
# through the fatal path ("Crash requested." in the log, the crash files, a failure status); its
# message box fits the screen, and a close request while it is up ends the program. The next start
# shows the crash report first (frame-crash-report.bmp), and the splash once its Cancel has closed
# it; without the network set up the crash files stay.
# Usage: crash_command.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=280
source "$(dirname "$0")/lib/screens.sh"

start_past_story
enter_name Ann
xdotool keydown ctrl alt
sleep 0.5
xdotool keydown x
# With a display the error's message box waits for its OK; without one the text goes to stderr.
# The box fits the screen; a close request (SIGTERM) while it is up takes it away and ends the
# program all the same.
error_box=""
find_error_box() { error_box=$(xdotool search --name '^Error$' | head -1) && [ -n "$error_box" ]; }
wait_for 300 find_error_box || fail "no error box came up"
xdotool keyup x alt ctrl
box_fits "$error_box"
kill -TERM "$pid"
wait_exit
xdotool search --name '^Error$' > /dev/null 2>&1 && fail "the error box outlived the program"
[ "$status" -ne 0 ] || fail "the crash command ended the program with status 0"
[ -s "$data/crash.QX7Pellavin.log" ] || fail "no crash log"
crash_log=$(tr -d '\r' < "$data/crash.QX7Pellavin.log")
grep -qF "Error: Crash requested." <<< "$crash_log" || fail "the crash log lacks the error"
grep -qF " Function: ContextMain::tickContents()" <<< "$crash_log" || fail "the crash log lacks the function"
grep -qF "Forced exit." <<< "$crash_log" || fail "the crash log does not end in the forced exit"
echo "Control+Alt+X: the fatal error, status $status, the crash files left"

# The next start: the crash report comes first and the splash waits below it. Escape does not
# close it; its Cancel, the first item up from the bottom-left corner, does.
rm -f "$log"
start
sleep 6
! log_has "$splash" || fail "the splash came up over the crash report"
save_frame crash-report
xdotool mousemove --window "$window" 0 767
sleep 1
xdotool key Escape
sleep 2
! log_has "$splash" || fail "Escape closed the crash report"
xdotool key Up
sleep 1
press_until Return "$splash" 1
kill -TERM "$pid"
wait_exit
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$data/crash.QX7Pellavin.log" ] || fail "Cancel without the network set up removed the crash log"
echo "ok: the crash report, then the splash"
