#!/usr/bin/env bash
# The loading screen on the OpenGL device and a real window on a virtual X server with Mesa's
# software renderer, delayed loading off: runs its display test of unit_tests, which reads the bar
# back as it grows and checks the menu music.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'LoaderGlTest.*' loader
