#!/usr/bin/env bash
# The real program's input and audio under Xvfb with SDL's dummy audio driver: the log shows the
# keyboard grabbed, no joysticks, the audio device list and the device opened; a mouse move made in
# its window leaves the mouse input mode on, and F9 saves a screenshot into the data folder.
# Usage: input_audio.sh <folder of the built program>
set -euo pipefail

source "$(dirname "$0")/lib/program.sh"
screenshot_saved() { compgen -G "$data/QX7Pellavin *.bmp"; }

"$bin/vellaron" > "$tmp/out.txt" 2>&1 &
pid=$!

wait_for 600 log_has "createXAF(): Entering game loop." || fail "the engine was not built"
echo "engine built"
for text in "XafInput::XafInput(): Grabbing keyboard." "XafInput::XafInput(): Did not find any joysticks." \
            "XafAudio::XafAudio(): Available audio devices: " "XafAudio::XafAudio(): -1.  (default device)" \
            "XafAudio::XafAudio(): ...success!"; do
  log_has "$text" || fail "the log lacks: $text"
done
# The full-screen window covers the whole screen, so it opens under the X pointer, which the window
# system reports as a move into it: the mouse mode may already be on here.

window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
[ -n "$window" ] || fail "no window found"
xdotool windowfocus --sync "$window"

# A move of the mouse inside the window.
xdotool mousemove --window "$window" 20 20
sleep 0.2
xdotool mousemove --window "$window" 40 30
wait_for 100 log_has "XafInput::setInputMode(): Setting input mode to 1" || fail "the mouse move selected no mouse mode"
echo "mouse mode selected"

# F9, held long enough for the engine's turns to read it.
xdotool keydown F9
sleep 0.3
xdotool keyup F9
wait_for 100 screenshot_saved || fail "F9 left no screenshot"
echo "screenshot: $(basename "$(screenshot_saved)")"

kill -TERM "$pid"
wait_exit
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
