#!/usr/bin/env bash
# The language selection with all eight flags, read from the built language archive, on the
# OpenGL device and a real window on a virtual X server with Mesa's software renderer: runs its
# display test of unit_tests, which reads the frame back and clicks a flag.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'LanguageSelectGlTest.*' language_select
