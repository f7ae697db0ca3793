#!/usr/bin/env bash
# The front end's widgets over the OpenGL device and a real window on a virtual X server with
# Mesa's software renderer: runs the display tests of unit_tests for them, which read their frames
# back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'WidgetGlTest.*' widgets
