#!/usr/bin/env bash
# The network wizard on the OpenGL device on a virtual X server with Mesa's software renderer: the
# whole wizard against the web-service and master-server stand-ins started as programs on
# loopback, full screen left for the connection test and restored, and the location page and the
# speed test drawn from the built archives. Runs the display tests of unit_tests, which keep their
# frames in the program's folder under captures/.
exec bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'NetworkWizardGlTest.*' network_wizard
