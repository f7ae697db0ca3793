#!/usr/bin/env bash
# The window's answer to X errors about windows that a window manager has taken away, on a virtual
# X server: runs its display test of unit_tests.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'WindowXErrorGlTest.*' window_x_errors
