#!/usr/bin/env bash
# The real program with the debug lock opened by its setting under Xvfb: left Shift + grave opens
# the console, and a typed command that matches nothing is printed back into the log.
# Usage: console.sh <folder of the built program>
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

# Held long enough for the turns to read them; the character the combination types is taken away.
xdotool keydown Shift_L
sleep 0.2
xdotool keydown grave
sleep 0.3
xdotool keyup grave
xdotool keyup Shift_L
sleep 0.2
for _ in 1 2 3; do xdotool key BackSpace; sleep 0.15; done
xdotool type --delay 150 hello
sleep 0.2
xdotool key Return
wait_for 100 log_has "> Unknown command: hello" || fail "the command was not printed back"
echo "console answered"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$pid"
status=$?
set -e
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
