# Shared by the scripts that run the real program: sourced right after `set -euo pipefail`, with
# the script's own arguments ($1 is the folder of the built program). Re-runs the calling script
# under its own Xvfb server (for at most E2E_TIMEOUT seconds, 150 unless the script sets more; a
# screen of E2E_SCREEN, 1024x768x24 unless the script sets another), gives it a temporary data
# folder and the helpers below. A script that sets E2E_OWN_NETWORK runs with its X servers in a network
# of its own (lib/own_network.sh).
bin=$(cd "$1" && pwd)
if [ -z "${E2E_UNDER_XVFB:-}" ]; then
  echo "starting the X server"
  under_xvfb=(timeout -k 5 "${E2E_TIMEOUT:-150}" bash "$(dirname "$0")/lib/xvfb.sh" "${E2E_SCREEN:-1024x768x24}"
    env E2E_UNDER_XVFB=1 bash "$0" "$bin")
  if [ -n "${E2E_OWN_NETWORK:-}" ]; then exec bash "$(dirname "$0")/lib/own_network.sh" "${under_xvfb[@]}"; fi
  exec "${under_xvfb[@]}"
fi
echo "X server on $DISPLAY"

tmp=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_DATA_HOME="$tmp/data"
export SDL_AUDIODRIVER=dummy
# The software renderer draws on the calling thread, so the leak check at exit meets few threads.
export LP_NUM_THREADS=0
# The window system's libraries keep caches until the process ends; those are not our leaks.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
data="$XDG_DATA_HOME/Tollervane/QX7Pellavin/3.85"
log="$data/QX7Pellavin.log"

# Prints a copy's log ($2) and output ($3) under its name ($1, empty for the only copy).
print_copy_report() {
  local name=${1:+ of $1}
  [ -f "$2" ] && { echo "--- log$name:"; tr -d '\r' < "$2"; }
  echo "--- program output$name:"
  cat "$3" 2>/dev/null || true
}
# What a failure prints: the program's log and output. Scripts with several copies (lib/net.sh)
# print every copy's and their stand-ins' instead, as the cause often lies with another copy.
fail_report() { print_copy_report "" "$log" "$tmp/out.txt"; }
fail() {
  echo "FAIL: $*" >&2
  fail_report >&2
  exit 1
}
# A run stopped from outside (its time limit: xvfb.sh hands the TERM on) prints what a failure
# prints, so that a run that outlasts its limit does not end in silence.
trap 'fail "stopped from outside (the run'"'"'s time limit is ${E2E_TIMEOUT:-150} s)"' TERM

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
  local tries=$1
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

log_has() { grep -qF -- "$1" < <(tr -d '\r' < "$log"); }

# Waits for the program to end; its exit status goes to $status. The bound (two minutes of wall
# time, as the tests' one wait helper has) only tells a hang: a loaded machine's exit, the leak check
# included, can take long.
wait_exit() {
  local end=$((SECONDS + 120))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || fail "the program did not end"
    sleep 0.1
  done
  set +e
  wait "$pid"
  status=$?
  set -e
  # The leak checker's tracer can fail to stop the threads of a loaded machine's exit: it then ends
  # a clean run with status 1 and no leak report. That is no finding of the program's.
  if [ "$status" = 1 ] && log_has "Clean exit." && grep -qF "LeakSanitizer has encountered a fatal error" "$tmp/out.txt" &&
    ! grep -qF "ERROR: LeakSanitizer: detected memory leaks" "$tmp/out.txt"; then
    echo "the leak checker's tracer failed at exit; the run itself was clean"
    status=0
  fi
  pid=""
}

# The log's texts (the time stamps cut off) hold these whole lines in this order, with any others
# between them. No pipe that ends early: under pipefail a reader that stops first fails its writer.
log_in_order() {
  local -a lines
  local i=0 text
  mapfile -t lines < <(tr -d '\r' < "$log" | sed 's/^[^\t]*\t//')
  for text in "$@"; do
    while [ "$i" -lt "${#lines[@]}" ] && [ "${lines[$i]}" != "$text" ]; do i=$((i + 1)); done
    [ "$i" -lt "${#lines[@]}" ] || fail "missing or out of order: $text"
    i=$((i + 1))
  done
}

# How often the log holds a whole line of text (the time stamps cut off).
log_count() { tr -d '\r' < "$log" | sed 's/^[^\t]*\t//' | grep -cxF -- "$1" || true; }
log_count_reaches() { [ "$(log_count "$1")" -ge "$2" ]; }

# The menus read no arrow and no Enter in the turn of a change of their navigation mode (pointer
# or keys) and the next; the first turn that reads them again logs keys_again. keys_read succeeds
# when no change is waiting for that line. A change the program has not yet logged (an input still
# on its way) is not seen: menu_key and pointer_to wait for the change they cause to be logged.
navigation="ContextMenu::setMenuNavigationMode(): Setting menu navigation mode to"
keys_again="ContextMenu::tickContents(): Reading the navigation keys again."
keys_read() {
  local last
  last=$(tr -d '\r' < "$log" | sed 's/^[^\t]*\t//' | grep -F -e "$navigation" -e "$keys_again" | tail -1 || true)
  [ -z "$last" ] || [ "$last" = "$keys_again" ]
}
# The menus' navigation mode: 2 the keys, 1 the pointer (also before the first change).
navigation_mode() {
  local last
  last=$(tr -d '\r' < "$log" | grep -F -- "$navigation" | tail -1 || true)
  if [ -n "$last" ]; then echo "${last##* }"; else echo 1; fi
}
# Waits for the menus to read the keys (bounded only to tell a hang).
wait_keys_read() { wait_for 600 keys_read || fail "the menus did not read the navigation keys again"; }

# Holds a key (xdotool's name) until the log holds the line $3 times: a loaded machine may run no
# engine turn while a short press comes and goes, and a press no turn saw is made again (twice at
# most, each after five seconds without the line). A held key is no new press, and the release is
# held a second for a turn to see it. After the last press the line is waited for (bounded only to
# tell a hang), and then for the menus to read the keys.
press_until() {
  local key=$1 line=$2 times=$3 attempt
  for attempt in 1 2; do
    xdotool keydown "$key"
    wait_for 50 log_count_reaches "$line" "$times" && break
    xdotool keyup "$key"
    sleep 1
  done
  log_count_reaches "$line" "$times" || xdotool keydown "$key"
  wait_for 600 log_count_reaches "$line" "$times" || { xdotool keyup "$key"; fail "$key did not bring up: $line"; }
  xdotool keyup "$key"
  wait_keys_read
}
