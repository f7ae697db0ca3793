# Shared by the scripts that run several copies of the program side by side, each with a display
# (its screen kept in the file ${copy_screen[NAME]}, as xvfb.sh keeps it) and a data folder of its
# own, as players on several computers would: screens.sh, and the steps below. `use_copy NAME` switches every helper of program.sh and screens.sh (start, the log, the
# keys, the frames) to one copy; the first copy made runs on the script's own X server, each further
# copy on a new one. The copies' screenshots are kept under the build folder, in
# e2e-frames/<script> ($E2E_FRAMES when set).
# The copies serve, look for and hold the program's fixed LAN port: each run has a network of its own.
E2E_OWN_NETWORK=1
source "$(dirname "$0")/lib/screens.sh"

net_root=$tmp
net_script=$(basename "$0" .sh)
export E2E_FRAMES=${E2E_FRAMES:-$(dirname "$bin")/e2e-frames/$net_script}
mkdir -p "$E2E_FRAMES"
declare -A copy_pid=() copy_window=() copy_display=() copy_server=() copy_screen=()
copy=""
# Background programs of the script other than the copies (stand-ins, port holders).
helpers=()

net_cleanup() {
  local name p
  if [ -n "$copy" ]; then copy_pid[$copy]=$pid; fi
  for name in "${!copy_pid[@]}"; do
    [ -n "${copy_pid[$name]}" ] && kill -KILL "${copy_pid[$name]}" 2>/dev/null || true
  done
  for p in "${helpers[@]}" "${copy_server[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  rm -rf "$net_root"
}
trap net_cleanup EXIT

# Every copy's log and output, the current copy's last, then what the stand-ins and other helpers
# of the script printed (the *.txt files the script keeps in its own folder).
fail_report() {
  local name file
  for name in "${!copy_pid[@]}"; do
    [ "$name" = "$copy" ] && continue
    print_copy_report "$name" "$net_root/$name/data/Tollervane/QX7Pellavin/3.85/QX7Pellavin.log" "$net_root/$name/out.txt"
  done
  for file in "$net_root"/*.txt; do
    [ -f "$file" ] && { echo "--- $(basename "$file"):"; cat "$file"; }
  done
  [ -n "$copy" ] && print_copy_report "$copy" "$log" "$tmp/out.txt"
}

# Switches the helpers to the copy $1, made before with new_copy.
use_copy() {
  if [ -n "$copy" ]; then
    copy_pid[$copy]=$pid
    copy_window[$copy]=${window:-}
  fi
  copy=$1
  tmp="$net_root/$1"
  export XDG_DATA_HOME="$tmp/data"
  data="$XDG_DATA_HOME/Tollervane/QX7Pellavin/3.85"
  log="$data/QX7Pellavin.log"
  pid=${copy_pid[$1]:-}
  window=${copy_window[$1]:-}
  export DISPLAY=${copy_display[$1]}
}

# Makes the copy $1 and switches to it: a folder of its own, a data folder copied from the copy $2
# when given (its profile and options), and an X server of its own unless it is the first copy.
new_copy() {
  local name=$1 from=${2:-} server_dir display
  mkdir -p "$net_root/$name"
  if [ "${#copy_display[@]}" -eq 0 ]; then
    display=$DISPLAY
    copy_screen[$name]=$XVFB_SCREEN
  else
    server_dir="$net_root/$name/x"
    mkdir -p "$server_dir"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -fbdir "$server_dir" 3>"$server_dir/display" \
      2>"$server_dir/server.log" &
    copy_screen[$name]="$server_dir/Xvfb_screen0"
    copy_server[$name]=$!
    wait_for 300 test -s "$server_dir/display" || fail "no X server for the copy $name"
    display=":$(tr -dc '0-9' < "$server_dir/display")"
  fi
  copy_display[$name]=$display
  copy_pid[$name]=""
  if [ -n "$from" ]; then cp -a "$net_root/$from/data" "$net_root/$name/data"; fi
  use_copy "$name"
  rm -f "$log"
}

# The frame on screen of the current copy, saved as frame-<copy>-<name>.bmp.
save_copy_frame() { save_frame "$copy-$1"; }

# A first start of the current copy: the name typed, then Escape and Yes end it, with the options
# and the profile saved. Then the network options are set in the saved record as the network
# wizard would leave them: master server $2 (host:port), at most $3 players in a hosted game.
first_start() {
  start_past_story
  enter_name "$1"
  quit_by_escape
  check_clean_run
  python3 "$(dirname "$0")/lib/records.py" net-options "$data/QX7Pellavin.hst" "$2" "$3" || fail "the options were not set"
}

# A later start of the current copy, up to the main menu. The log of the start before goes first,
# so that no line of it is taken for one of this start.
start_to_menu() {
  rm -f "$log"
  start_past_story
}

# Sets a key of the [XafNetwork] section of the current copy's user configuration.
set_network_option() {
  local file="$data/QX7Pellavin.cfg"
  [ -f "$file" ] || fail "no user configuration"
  sed -i "/^$1=/d" "$file"
  sed -i "s/^\[XafNetwork\]\r\?$/&\n$1=$2\r/" "$file"
  grep -q "^$1=$2" "$file" || fail "the option $1 was not set"
}

# From the main menu through the game modes and the game settings to a new net manager of game
# type $1 (2 LAN, 3 Internet); $2 counts the games of that type the copy has started so far. Each
# key waits for the menus to read it; should the mode's screen still not come, Escape goes back to
# the main menu (once from the game modes, twice from another mode's screen) and the way is taken
# again.
start_net_game() {
  local type=$1 games=$2 line attempt before menus settings
  local -a keys
  if [ "$type" = 2 ]; then
    line="$modes 2, bFriendsGame=0"
    keys=(Down Down Return Right Right Return)
  else
    line="$modes 3, bFriendsGame=0"
    keys=(Down Down Down Down Return Right Right Return)
  fi
  for attempt in 1 2 3; do
    settings=$(log_count "$on_top ContextGameSettings.")
    before=$(tr -d '\r' < "$log" | grep -cF -- "$modes" || true)
    menus=$(log_count "$menu")
    open_game_modes
    for key in "${keys[@]}"; do menu_key "$key"; done
    wait_for 300 log_count_reaches "$line" $((games + 1)) && break
    if [ "$(tr -d '\r' < "$log" | grep -cF -- "$modes" || true)" -gt "$before" ]; then tap Escape; fi
    keys_until "$menu" $((menus + 1)) Escape
  done
  log_count_reaches "$line" $((games + 1)) || fail "no way to the game mode: $line"
  game_settings_up "$settings"
  # The pointer starts on the difficulty choice; Next is to the right, below.
  keys_until "$started $type, bFriendsGame=0, bDoNotMatch=0" $((games + 1)) Right Right Return
}

# New starts of the copies $1 and $2: $1 serves a LAN game and $2 finds and joins it. Leaves the
# helpers on $1.
serve_and_join() {
  local host=$1 guest=$2
  use_copy "$host"
  start_to_menu
  start_net_game 2 0
  wait_for 150 log_has "$said Waiting for remote client..." || fail "$host did not become the LAN server"
  use_copy "$guest"
  start_to_menu
  start_net_game 2 0
  wait_for 200 log_has "$said Play!" || fail "$guest did not join $host's LAN game"
  log_has "$said No replies. Creating server..." && fail "$guest served a game of its own"
  use_copy "$host"
  wait_for 200 log_has "$said Play!" || fail "$host did not reach play"
}

# The texts (time stamps cut off) of the log lines of the current copy that hold $1.
log_lines() { tr -d '\r' < "$log" | sed 's/^[^\t]*\t//' | grep -F -- "$1" || true; }

# Control+Alt+X ends the current copy's game: its net manager stops and offers Try again. $1 counts
# the emergency exits of the copy so far, this one included.
leave_game() { emergency_exit "$1"; }

# On a stopped net manager (the pointer left at the top of the screen), Down reaches Try again,
# in the middle at the bottom; Cancel is to its left.
try_again() {
  pointer_then_arrow 512 0 Down
  menu_key Return
}
# Holds Space on the copies given after the first argument until each of their logs holds the line
# $1. The ships move from the left edge towards the middle and stand still there below the
# prologue's boss, so that their fire meets it. Space is let go for a second every three: a story
# still on screen takes the next press as a skip.
fire_until_all() { play_until_all fire "$@"; }
# Holds Up on the copies given after the first argument until each of their logs holds the line $1:
# the ships fly from the middle into the enemies and their eggs without firing until every life is
# lost. Space goes down for a second every ten, to skip a story still on screen.
ram_until_all() { play_until_all ram "$@"; }
# The two above: $1 is fire or ram. A loaded machine runs the game slowly: the play goes on as long
# as the games go on, which their session recordings show (each client writes what it receives at
# once), and fails once none of them has grown for a minute.
play_until_all() {
  local how=$1 line=$2 name reached sizes moved="" still=$SECONDS look=0 held=space period=6 release=0 press=2
  shift 2
  if [ "$how" = ram ]; then held=Up period=20 release=2 press=0; fi
  # From the left, where the ships come in, towards the middle of the boss's flight.
  keys_to_copies keydown Right -- "$@"
  sleep 0.8
  keys_to_copies keyup Right keydown "$held" -- "$@"
  while :; do
    reached=1
    sizes=""
    for name in "$@"; do
      grep -qF -- "$line" < <(tr -d '\r' < "$net_root/$name/data/Tollervane/QX7Pellavin/3.85/QX7Pellavin.log") || reached=0
      sizes+="$(stat -c %s "$net_root/$name/data/Tollervane/QX7Pellavin/3.85/crash.QX7Pellavin.net" 2>/dev/null || echo 0) "
    done
    [ "$reached" = 1 ] && break
    if [ "$sizes" != "$moved" ]; then
      moved=$sizes
      still=$SECONDS
    fi
    [ $((SECONDS - still)) -lt 60 ] || break
    # The logs are read every half second; a release is held a second, so that a turn sees it and
    # the next press is a new one.
    look=$((look + 1))
    case $((look % period)) in
      "$release") keys_to_copies keyup space -- "$@" ;;
      "$press") keys_to_copies keydown space -- "$@" ;;
    esac
    sleep 0.5
  done
  keys_to_copies keyup space keyup Up -- "$@"
  [ "$reached" = 1 ] || fail "not every copy reached: $line (the games stood still for a minute: recordings of $sizes bytes)"
}
# Sends the xdotool arguments before "--" to each copy named after it.
keys_to_copies() {
  local -a keys=()
  local name
  while [ "$1" != -- ]; do
    keys+=("$1")
    shift
  done
  shift
  for name in "$@"; do DISPLAY=${copy_display[$name]} xdotool "${keys[@]}"; done
}

# The scoreboards of the copies $1 and $2 show the same names and scores (lib/scoreboard.py, on
# their screens): watch_scores starts watching them, scores_alike waits for them to have shown the
# SCORE column alike (kept in $net_root/$3.json). Nobody should score meanwhile; a story opening
# soon after a wave may cover the HUD, so the watch starts as the wave ends. Given a log $4 and a
# line $5, the watch goes on until the log holds the line, and keeps the newest scores that $1
# showed through a whole turn of the scoreboard's columns (a playback of its game shows them then,
# whatever its own turn): when the line comes first (a story covering the HUD), until the
# scoreboard has shown such scores after it. Either watch lasts seven minutes at most, so that it
# sees the scoreboard again after a story that covered it before one copy showed the SCORE column
# (beside busy cores, frames come slowly): the story after the prologue runs two minutes of the
# game's clock, and longer where frames take over half a second.
scoreboard() { python3 "$(dirname "$0")/lib/scoreboard.py" "$@"; }
watch_scores() {
  scoreboard same 420 "${copy_screen[$1]}" "${copy_screen[$2]}" "$net_root/$3.json" "${@:4}" &
  score_watcher=$!
  helpers+=("$score_watcher")
}
scores_alike() { wait "$score_watcher" || fail "the scoreboards of the copies did not show the same scores"; }
