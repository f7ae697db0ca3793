#!/usr/bin/env bash
# A galaxy-map scene with the route trail to planet 5 and a narrated two-line text, drawn from the
# built archives on the OpenGL device on a virtual X server with Mesa's software renderer: runs the
# display tests of unit_tests that read their frames back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'CutsceneGlTest.*' cutscene
