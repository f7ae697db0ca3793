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
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
bash "$(dirname "$0")/xvfb.sh" 1280x1024x24 "$bin/unit_tests" --gtest_filter="$filter" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '\[  SKIPPED \]' "$log" || ! grep -q '\[  PASSED  \] [1-9]' "$log"; then
  echo "$name: the display tests did not run" >&2
  exit 1
fi
