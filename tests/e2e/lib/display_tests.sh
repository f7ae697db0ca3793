#!/usr/bin/env bash
# Runs the display tests of unit_tests whose names match a filter on a virtual X server with Mesa's
# software renderer; they read their frames back and check the pixels. Every matching test must
# run: a skipped one means the display was not reached.
# Usage: display_tests.sh <bin folder> <gtest filter> <name>
set -euo pipefail
bin="$1"
filter="$2"
name="$3"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=x11
# The software renderer draws on the calling thread: no pool of rasteriser threads, so the frames
# and the leak check at exit see one process with few threads.
export LP_NUM_THREADS=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {
  status=0
  bash "$(dirname "$0")/xvfb.sh" 1280x1024x24 "$bin/unit_tests" --gtest_filter="$filter" >"$log" 2>&1 || status=$?
  cat "$log"
}
# The leak checker's own tracer can crash at exit while it stops the process's threads (a fault of
# the sanitizer runtime, reported as "Tracer caught signal"). That says nothing of the tests or of
# leaks, so such a run is made once more; a leak report or a failed test is never run again.
tracer_crashed() {
  grep -q 'Tracer caught signal' "$log" && ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log" &&
    grep -q '\[  PASSED  \] [1-9]' "$log" && ! grep -q '\[  FAILED  \]' "$log"
}
run
if [ "$status" -ne 0 ] && tracer_crashed; then
  echo "$name: the leak checker's tracer crashed at exit; running the display tests once more" >&2
  run
fi
# On some machines the tracer crashes on every run of a binary that loaded the software renderer.
# The same code runs leak-checked in the unit tests without a display, so the frames are still
# checked here, without the leak check at exit.
if [ "$status" -ne 0 ] && tracer_crashed; then
  echo "$name: the leak checker's tracer crashed again; checking the frames without it" >&2
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run
fi
[ "$status" -eq 0 ] || exit "$status"
if grep -q '\[  SKIPPED \]' "$log" || ! grep -q '\[  PASSED  \] [1-9]' "$log"; then
  echo "$name: the display tests did not run" >&2
  exit 1
fi
