#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and exits with the command's status.
# Usage: xvfb.sh <screen, as WxHxD> <command> [arguments...]
# The server picks a free display number itself and reports it once it accepts connections. Picking
# a number outside the server (as xvfb-run -a does) races with servers started at the same moment:
# the loser of the race removes the winner's socket on its way out, and the winner's later clients
# find no display. -noreset keeps the server from resetting when its last client goes: a test that
# closes its window and opens the next one at once would otherwise meet a server in mid-reset.
# The screen is kept in a file as well, which the command finds as $XVFB_SCREEN (an XWD image that
# the server updates as it draws).
set -euo pipefail
screen="$1"
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -fbdir "$dir" 3>"$dir/display" 2>"$dir/server.log" &
server=$!
child=""
finish() {
  [ -n "$child" ] && kill -TERM "$child" 2>/dev/null || true
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM INT
for _ in $(seq 300); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$dir/server.log" >&2
    echo "xvfb.sh: the X server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
number=$(tr -dc '0-9' <"$dir/display")
if [ -z "$number" ]; then
  echo "xvfb.sh: the X server gave no display number within 30 s" >&2
  exit 1
fi
export DISPLAY=":$number" XVFB_SCREEN="$dir/Xvfb_screen0"
# In the background so that a TERM from a time limit reaches the command and the server goes too.
"$@" <&0 &
child=$!
status=0
wait "$child" || status=$?
child=""
exit "$status"
