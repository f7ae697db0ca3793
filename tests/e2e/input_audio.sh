#!/usr/bin/env bash
# The real program's input and audio under Xvfb with SDL's dummy audio driver: the log shows the
# keyboard grabbed, no joysticks, the audio device list and the device opened; a mouse move made in
# its window selects the mouse input mode, and F9 saves a screenshot into the data folder.
# Usage: input_audio.sh <folder of the built program>
set -euo pipefail

bin=$(cd "$1" && pwd)
if [ -z "${E2E_UNDER_XVFB:-}" ]; then
  echo "starting the X server"
  exec timeout -k 5 150 xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1024x768x24 -nolisten tcp" \
    env E2E_UNDER_XVFB=1 bash "$0" "$bin"
fi
echo "X server on $DISPLAY"

tmp=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_DATA_HOME="$tmp/data"
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
data="$XDG_DATA_HOME/Tollervane/QX7Pellavin/3.85"
log="$data/QX7Pellavin.log"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$log" ] && { echo "--- log:" >&2; tr -d '\r' < "$log" >&2; }
  echo "--- program output:" >&2
  cat "$tmp/out.txt" >&2 || true
  exit 1
}

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
  local tries=$1
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

log_has() { grep -qF -- "$1" < <(tr -d '\r' < "$log"); }
screenshot_saved() { compgen -G "$data/QX7Pellavin *.bmp"; }

# The X pointer waits in a corner, away from where the window appears.
xdotool mousemove 1023 767
"$bin/vellaron" > "$tmp/out.txt" 2>&1 &
pid=$!

wait_for 600 log_has "createXAF(): Entering game loop." || fail "the engine was not built"
echo "engine built"
for text in "XafInput::XafInput(): Grabbing keyboard." "XafInput::XafInput(): Did not find any joysticks." \
            "XafAudio::XafAudio(): Available audio devices: " "XafAudio::XafAudio(): -1.  (default device)" \
            "XafAudio::XafAudio(): ...success!"; do
  log_has "$text" || fail "the log lacks: $text"
done
log_has "Setting input mode to 1" && fail "mouse mode before any mouse input"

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
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$pid"
status=$?
set -e
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
