#!/usr/bin/env bash
# The network wizard on the OpenGL device on a virtual X server with Mesa's software renderer: the
# whole wizard against the web-service and master-server stand-ins started as programs on
# loopback, full screen left for the connection test and restored, and the location page and the
# speed test drawn from the built archives. Runs the display tests of unit_tests, which keep their
# frames in the program's folder under captures/. Every text of the location page reads at 4.5:1 or
# better against what lies behind it (lib/contrast.py), the hint over the map's ice on its plates.
set -euo pipefail
bash "$(dirname "$0")/lib/display_tests.sh" "$1" 'NetworkWizardGlTest.*' network_wizard
python3 "$(dirname "$0")/lib/contrast.py" "$1/captures/location-france.bmp" "read_location_*"
