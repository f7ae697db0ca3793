#!/usr/bin/env bash
# A message line popping up and speech bubbles, one of them mirrored, drawn from the built archives
# on the OpenGL device on a virtual X server with Mesa's software renderer: runs the display tests
# of unit_tests that read their frames back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'TextEffectsGlTest.*' text_effects
