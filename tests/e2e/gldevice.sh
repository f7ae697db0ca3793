#!/usr/bin/env bash
# The OpenGL graphics device and the window on a virtual X server with Mesa's software renderer:
# runs the display tests of unit_tests, which read their frames back and check the pixels.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'GlDeviceTest.*' gldevice
