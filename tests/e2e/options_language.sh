#!/usr/bin/env bash
# The language change from the options menu under the program's shell on a real window, with the
# OpenGL device on a virtual X server and the built archives: a click on Language rebuilds the
# engine in the same process into the flag screen, and a flag loads on into its language. Runs
# its display test of unit_tests.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'OptionsLanguageGlTest.*' options_language
