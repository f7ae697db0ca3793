#!/usr/bin/env bash
# A feather, a shockwave ring, an egg splat and a bonus notice caught mid-life, drawn from the built
# archives on the OpenGL device on a virtual X server with Mesa's software renderer: runs the
# display tests of unit_tests that read their frames back.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'SpriteEffectsGlTest.*' sprite_effects
