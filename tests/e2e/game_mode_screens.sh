#!/usr/bin/env bash
# The game-mode screen and the name dialog's letter grid over the OpenGL device and a real window on
# a virtual X server with Mesa's software renderer: a mode chosen by an injected click and a name
# tapped on the grid, their frames read back and compared.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'GameModeGlTest.*' game_mode_screens
