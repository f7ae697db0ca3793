#!/usr/bin/env bash
# The program's end under a window manager, which frames the window and takes the frame away
# again as the window goes full screen, back and away: twenty runs in a row, each of which enters
# full screen at its start and leaves it at its end, every one ends with status 0 and without an
# X error. The runs take turns: a close request (SIGTERM) on the title screens; Escape and Yes
# from the main menu's question; the data-folder warning of an unusable data folder, a message box
# that must fit the screen, its OK readable, closed before the program goes on; a change of language from the
# options, which rebuilds the engine and its full-screen window in the same process, before
# Escape and Yes.
# Usage: window_manager.sh <folder of the built program>
set -euo pipefail
E2E_TIMEOUT=${E2E_TIMEOUT:-1200}
source "$(dirname "$0")/lib/screens.sh"

openbox --sm-disable > "$tmp/wm.txt" 2>&1 &
manager=$!
wait_for 100 xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"
export XDG_DATA_HOME="$tmp/data"
# The status is what these runs check. The leak checker's tracer can crash at exit while it stops
# the threads of a process that loaded the software renderer (a fault of the sanitizer runtime,
# "Tracer caught signal"), which turns a clean exit into status 1; the same exits are leak-checked
# by the start-up and exit runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The window $window is mapped and shown on the screen.
viewable() { xwininfo -id "$window" | grep -q "Map State: IsViewable"; }

no_x_error() { ! grep -q "X Error" "$tmp/out.txt" || fail "run $1: an X error: $(grep -A4 'X Error' "$tmp/out.txt")"; }

runs=${EXIT_RUNS:-20}
for run in $(seq 1 "$runs"); do
  case $((run % 4)) in
    1)
      # Escape on the main menu asks; Yes ends the program. The keyboard is in use (the name typed,
      # or Down) so that the question comes up with the pointer on Yes.
      rm -f "$log"
      start
      wait_for 100 log_has "$splash" || fail "run $run: the logo splash did not come up"
      press_until space "$story" 1
      skip_story
      if [ "$run" -eq 1 ]; then enter_name Ann; else menu_key Down; fi
      quit_by_escape
      ;;
    2)
      # A close request while the title screens play.
      rm -f "$log"
      start
      wait_for 100 log_has "$splash" || fail "run $run: the logo splash did not come up"
      kill -TERM "$pid"
      wait_exit
      log_has "Xaf::~Xaf(): Done. Clean exit." || fail "run $run: no clean exit"
      ;;
    3)
      # A data folder that is a file: the warning box comes first, fits the screen, and is closed;
      # the program then runs without its data folder until the close request.
      touch "$tmp/not-a-folder"
      XDG_DATA_HOME="$tmp/not-a-folder" "$bin/vellaron" > "$tmp/out.txt" 2>&1 &
      pid=$!
      wait_for 600 find_window || fail "run $run: no warning box"
      box=$window
      box_fits "$box"
      box_button_reads "$box"
      [ "$run" -eq 3 ] && [ -n "${E2E_FRAMES:-}" ] && cp "$XVFB_SCREEN" "$E2E_FRAMES/data-folder-warning.xwd"
      xdotool windowfocus --sync "$box" key Return || true
      other_window() { window=$(xdotool search --name '^Vellaron OMVA$' 2>/dev/null | grep -vx "$box" | head -1) && [ -n "$window" ]; }
      wait_for 600 other_window || fail "run $run: the program did not go on after the box"
      wait_for 300 viewable || fail "run $run: the program's window did not show after the box"
      kill -TERM "$pid"
      wait_exit
      [ "$(grep -c "Could not save the user configuration" "$tmp/out.txt")" -le 1 ] ||
        fail "run $run: the unsaved user configuration was reported more than once"
      ;;
    0)
      # Language on the options (their sixth row) rebuilds the engine, which starts a new log, into
      # the flag screen; Left from the pointer, which waits at the screen's lower right, reaches a
      # flag, whose Return loads the game on in that language from its title screens.
      rm -f "$log"
      start_past_story
      open_menu_row 4 ContextOptions.
      menu_row 6
      menu_key Return
      wait_for 300 log_has "$on_top ContextLanguageSelect." || fail "run $run: Language did not bring up the flags"
      menu_key Left
      menu_key Return
      wait_for 600 log_has "$splash" || fail "run $run: the flag did not load the game on"
      press_until space "$story" 1
      skip_story
      quit_by_escape
      ;;
  esac
  [ "$status" -eq 0 ] || fail "run $run: status $status"
  no_x_error "$run"
  echo "run $run: status 0"
done
kill "$manager"
echo "ok: $runs exits under a window manager, each with status 0"
