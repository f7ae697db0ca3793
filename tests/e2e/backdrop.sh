#!/usr/bin/env bash
# The transition spiral and the front end's starfield background on the OpenGL device on a virtual
# X server with Mesa's software renderer: runs the display tests of unit_tests that read them back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'TransitionOverlayGlTest.*:StarfieldGlTest.*' backdrop
