#!/usr/bin/env bash
# The built starfield tiles, a nine-patch button frame, a beam strip and the turning ship drawn on
# the OpenGL device on a virtual X server with Mesa's software renderer: runs the display tests of
# unit_tests that read them back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'AssetDrawGlTest.*' asset_draw
