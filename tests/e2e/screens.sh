#!/usr/bin/env bash
# The real program's first screens under Xvfb. After the loading screen has loaded every asset the
# globals log the end of their start-up, and the screens come to the top in the order crash report
# (only when an earlier run left a crash file), logo splash, intro story, main menu. Escape closes
# each in turn; the empty stack ends the program by itself, cleanly and with status 0. Two runs:
# with a crash log and without one.
# Usage: screens.sh <folder of the built program>
set -euo pipefail

source "$(dirname "$0")/lib/program.sh"

# One run, closing the screens named (top first) with Escape as each one comes up.
run_through() {
  "$bin/vellaron" > "$tmp/out.txt" 2>&1 &
  pid=$!
  wait_for 600 log_has "Global initialization complete at t=" || fail "the start-up of the globals did not end"
  window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
  [ -n "$window" ] || fail "no window found"
  xdotool windowfocus --sync "$window"
  # Escape is held until the press has shown (the next screen up, or the program gone): a loaded
  # machine may run no engine turn while a short press comes and goes. A held key is no new press,
  # so it closes one screen only; the release is held as long before the next press, so a turn sees
  # the key up in between. A press no turn saw is made again.
  local screens=("$@") i attempt
  for i in "${!screens[@]}"; do
    wait_for 100 log_has "Stand-in screen '${screens[$i]}' activated." || fail "'${screens[$i]}' was not activated"
    if [ $((i + 1)) -lt ${#screens[@]} ]; then
      for attempt in 1 2 3; do
        xdotool keydown Escape
        wait_for 50 log_has "Stand-in screen '${screens[$((i + 1))]}' activated." && break
        xdotool keyup Escape
        sleep 1
      done
      log_has "Stand-in screen '${screens[$((i + 1))]}' activated." || fail "Escape did not close '${screens[$i]}'"
      xdotool keyup Escape
      sleep 1
    else
      xdotool keydown Escape
    fi
  done
  wait_exit 300
  xdotool keyup Escape
  [ "$status" -eq 0 ] || fail "the program ended with status $status"

  local expected=("Loader::Loader(): Loading resources...") screen
  for screen in "$@"; do expected+=("StandInScreen::onActivate(): Stand-in screen '$screen' activated."); done
  expected+=("deleteXAF(): XAF shutting down..." "Xaf::~Xaf(): Done. Clean exit.")
  log_in_order "${expected[@]}"
  log_has "Global::initPostLoader(): Global initialization complete at t=" || fail "no start-up line of the globals"
}

mkdir -p "$data"
printf 'an earlier run\r\n' > "$data/crash.QX7Pellavin.log"
run_through ContextErrorReport LogoSplashContext IntroStoryContext ContextMainGame
echo "with a crash log: crash report, logo splash, intro story, main menu"

rm -rf "$XDG_DATA_HOME"
run_through LogoSplashContext IntroStoryContext ContextMainGame
log_has "Stand-in screen 'ContextErrorReport' activated." && fail "a crash report without a crash file"
echo "ok"
