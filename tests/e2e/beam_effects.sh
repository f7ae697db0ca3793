#!/usr/bin/env bash
# A laser flash and a zone warning ring drawn from the built main archive on the OpenGL device on a
# virtual X server with Mesa's software renderer: runs the display tests of unit_tests that read
# their frames back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'BeamEffectsGlTest.*' beam_effects
