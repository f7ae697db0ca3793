#!/usr/bin/env bash
# The hero's ship at sixteen headings (the left half mirrored) and the black hole at two seconds,
# drawn from the built archives on the OpenGL device on a virtual X server with Mesa's software
# renderer: runs the display tests of unit_tests that read their frames back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'CutsceneActorsGlTest.*' cutscene_actors
