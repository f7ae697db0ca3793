#!/usr/bin/env bash
# The crash report drawn from the built archives on the OpenGL device on a virtual X server with
# Mesa's software renderer: runs the display tests of unit_tests that read their frames back and
# keep them in the program's folder under captures/.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'UploadScreensGlTest.*' upload_screens
