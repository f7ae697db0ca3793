#!/usr/bin/env bash
# The real program with the debug lock opened by its setting under Xvfb: left Shift + grave opens
# the console, and a typed command that matches nothing is printed back into the log.
# Usage: console.sh <folder of the built program>
set -euo pipefail

source "$(dirname "$0")/lib/program.sh"

# The user configuration's debug code matches the access code of the static configuration.
code=$(sed -n 's/^accessCode=\([0-9]*\).*/\1/p' "$bin/QX7Pellavin.cfg.static" | tr -d '\r' | head -1)
[ -n "$code" ] || fail "the static configuration has no access code"
mkdir -p "$data"
printf '[Xaf]\r\ndebugCode=%s\r\n' "$code" > "$data/QX7Pellavin.cfg"

xdotool mousemove 1023 767
"$bin/vellaron" > "$tmp/out.txt" 2>&1 &
pid=$!
wait_for 600 log_has "createXAF(): Entering game loop." || fail "the engine was not built"
log_has "Starting console..." || fail "no console was made"

window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
[ -n "$window" ] || fail "no window found"
xdotool windowfocus --sync "$window"

# Held long enough for the turns to read them even when a loaded machine stretches a frame of the
# sanitised build past half a second. The key repeats while it is held: every character it typed
# into the opened console is taken away again (backspace on an empty line does nothing).
xdotool keydown Shift_L
sleep 0.5
xdotool keydown grave
sleep 1.5
xdotool keyup grave
xdotool keyup Shift_L
sleep 0.2
xdotool key --repeat 60 --delay 40 BackSpace
sleep 0.2
xdotool type --delay 150 hello
sleep 0.2
xdotool key Return
wait_for 300 log_has "> Unknown command: hello" || fail "the command was not printed back"
echo "console answered"

kill -TERM "$pid"
wait_exit
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
