#!/usr/bin/env bash
# The program's end under a stream of input: keys and mouse motion arrive every 20 ms from before the
# close until the process is gone, twenty times over. Every run logs "Clean exit." and ends with
# status 0: no request reaches a window on its way out and no input is handled after shut-down.
# Usage: exit_under_input.sh <folder of the built program>
set -euo pipefail
E2E_TIMEOUT=${E2E_TIMEOUT:-1200}
source "$(dirname "$0")/lib/program.sh"
export LC_ALL=C LC_MESSAGES=C LANG=C

runs=${EXIT_RUNS:-20}
for run in $(seq 1 "$runs"); do
  rm -rf "$XDG_DATA_HOME"
  "$bin/vellaron" > "$tmp/out.txt" 2>&1 &
  pid=$!
  wait_for 600 log_has "createXAF(): Entering game loop." || fail "run $run: the engine was not built"
  window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
  [ -n "$window" ] || fail "run $run: no window found"
  # Harmless input: the arrows move a menu's choice, the pointer wanders over the window.
  (
    i=0
    while kill -0 "$pid" 2>/dev/null; do
      xdotool mousemove --window "$window" $((20 + i % 600)) $((30 + i % 400)) 2>/dev/null || true
      if [ $((i % 2)) -eq 0 ]; then xdotool key --delay 0 Down 2>/dev/null || true; else xdotool key --delay 0 Up 2>/dev/null || true; fi
      i=$((i + 7))
      sleep 0.02
    done
  ) &
  flood=$!
  sleep 0.5
  kill -TERM "$pid"
  wait_exit
  wait "$flood" 2>/dev/null || true
  log_has "Xaf::~Xaf(): Done. Clean exit." || fail "run $run: no clean exit in the log"
  grep -q "X Error" "$tmp/out.txt" && fail "run $run: an X error: $(grep -A3 'X Error' "$tmp/out.txt")"
  [ "$status" -eq 0 ] || fail "run $run: status $status after a clean exit"
  echo "run $run: status 0"
done
echo "ok: $runs clean exits under input"
