#!/usr/bin/env bash
# The built starfield tiles and a nine-patch button frame drawn on the OpenGL device on a virtual
# X server with Mesa's software renderer: runs the display tests of unit_tests that read them back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'AssetDrawGlTest.*' asset_draw
