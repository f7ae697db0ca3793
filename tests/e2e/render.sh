#!/usr/bin/env bash
# Textures and quads over the OpenGL device and a real window on a virtual X server with Mesa's
# software renderer: runs the display tests of unit_tests, which read their frames back.
set -euo pipefail
bin="$1"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=x11
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/unit_tests" --gtest_filter='RenderGlTest.*' >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || exit "$status"
# Every test must have run: a skipped one means the display was not reached.
if grep -q '\[  SKIPPED \]' "$log" || ! grep -q '\[  PASSED  \] [1-9]' "$log"; then
  echo "render: the display tests did not run" >&2
  exit 1
fi
