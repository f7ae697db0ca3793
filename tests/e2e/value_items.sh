#!/usr/bin/env bash
# The front end's value items over the OpenGL device and a real window on a virtual X server with
# Mesa's software renderer: a fixture settings screen edited by injected clicks, keys and typed
# characters, its frames read back before and after.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'ValueItemGlTest.*' value_items
