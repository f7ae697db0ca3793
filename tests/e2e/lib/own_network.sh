#!/usr/bin/env bash
# Runs a command in a network of its own, so that runs which serve, find or hold the program's fixed
# LAN port go side by side without meeting each other's games: a new network namespace (as root, or
# as a user through a user namespace of its own) whose loopback is up and is the way to every
# address, the LAN's broadcasts included, with the loopback address as their source. Where no
# namespace can be made, the command takes turns with every other such run on the machine through a
# lock file. Exits with the command's status; with --probe only, whether a namespace can be made.
# Usage: own_network.sh <command> [arguments...] | own_network.sh --probe
set -euo pipefail

# The namespace's set-up, then the command in its place.
inside='ip link set lo up && ip route add default dev lo src 127.0.0.1 && exec "$@"'
if [ "$(id -u)" = 0 ]; then flags=-n; else flags=-rn; fi
if unshare "$flags" sh -c "$inside" sh true 2>/dev/null; then
  [ "$1" = --probe ] && exit 0
  echo "a network of its own"
  exec unshare "$flags" sh -c "$inside" sh "$@"
fi
[ "$1" = --probe ] && exit 1
lock="${TMPDIR:-/tmp}/vellaron-e2e-lan.lock"
echo "no network namespace: taking turns on $lock"
exec flock "$lock" "$@"
