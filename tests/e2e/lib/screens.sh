# Shared by the scripts that go through the program's first screens: program.sh, the log lines of
# the title screens and the steps a user takes through them.
source "$(dirname "$0")/lib/program.sh"
# A system language the shipped mask offers would settle that language instead of English.
export LC_ALL=C LC_MESSAGES=C LANG=C

splash="LogoSplashContext::onActivate(): Showing the logo splash."
story="IntroStoryContext::onActivate(): Showing the intro story."
menu="ContextMain::onActivate(): Showing the main menu."
# The root context names the class of every screen that comes on top: "$on_top ContextOptions."
on_top="ContextManager::activateTop(): Activating"
modes="ContextStartGame::tickContents(): Starting net manager for gametype"
started="ContextNetManager::ContextNetManager(): Starting net manager for gametype"
state="ContextNetManager::onStateChange(): State="
said="MessageViewer::addMessage(): >"

# Starts the program and waits for its first screens; the window gets the keyboard. The program
# gets the variables of program_env besides the script's own.
program_env=()
start() {
  env "${program_env[@]}" "$bin/vellaron" > "$tmp/out.txt" 2>&1 &
  pid=$!
  wait_for 600 log_has "Global initialization complete at t=" || fail "the start-up of the globals did not end"
  wait_for 100 find_window || fail "no window found"
  xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}
find_window() {
  window=$(xdotool search --name '^Vellaron OMVA$' 2>/dev/null | head -1) || true
  [ -n "$window" ]
}

# A pointer press skips the story to the main menu; it is made in the letterbox above the picture,
# so it lands on no item.
skip_story() {
  wait_for 100 log_has "$story" || fail "the intro story did not come up"
  xdotool mousemove --window "$window" 20 20 click 1
  wait_for 100 log_has "$menu" || fail "a press did not skip the story to the main menu"
}

# The fire key skips the story on a first start and is held on until the name dialog has come up,
# and then long enough for the keyboard's repeats to come ($1 seconds, 1.5 unless given).
skip_story_holding_fire() {
  wait_for 100 log_has "$story" || fail "the intro story did not come up"
  xdotool keydown space
  wait_for 300 log_has "$on_top ContextEnterName." || { xdotool keyup space; fail "the held fire key did not lead to the name dialog"; }
  log_has "$menu" || { xdotool keyup space; fail "the name dialog came up without the main menu"; }
  sleep "${1:-1.5}"
  xdotool keyup space
}

# Starts the program and takes it past the logo splash and the intro story to the main menu
# (under the name dialog on a first start).
start_past_story() {
  start
  wait_for 100 log_has "$splash" || fail "the logo splash did not come up"
  press_until space "$story" 1
  skip_story
}

# On a first start the name dialog covers the menu: the name typed and Enter bring the menu back.
# The name is taken as typed: nothing that a key held from an earlier screen typed reaches it, and
# nothing typed before it came up.
enter_name() {
  wait_for 300 log_has "$on_top ContextEnterName." || fail "no name dialog came up"
  xdotool type --delay 100 "$1"
  press_until Return "$menu" 2
  log_has "ProfileManager::onCurrentProfileChanged(): Changing profile to '$1'..." || fail "the name was not taken"
}

# Saves the frame on screen with F9 as frame-<name>.bmp, copied to $E2E_FRAMES when that is set.
shot_taken() { compgen -G "$data/QX7Pellavin *.bmp" > /dev/null; }
save_frame() {
  xdotool keydown F9
  wait_for 300 shot_taken || { xdotool keyup F9; fail "no turn took the F9 screenshot of the $1"; }
  xdotool keyup F9
  local shot
  shot=$(compgen -G "$data/QX7Pellavin *.bmp" | head -1)
  [ "$(head -c 2 "$shot")" = BM ] || fail "the screenshot of the $1 is not a BMP file"
  mv "$shot" "$tmp/frame-$1.bmp"
  if [ -n "${E2E_FRAMES:-}" ]; then cp "$tmp/frame-$1.bmp" "$E2E_FRAMES/"; fi
  sleep 0.5
}

# A key pressed and let go, each long enough for a turn to see it.
tap() {
  xdotool keydown "$1"
  sleep 0.4
  xdotool keyup "$1"
  sleep 0.6
}
# A key for the menus: an arrow or Enter waits for the menus to read them, and one that hands the
# menus from the pointer to the keys waits for that change to be logged, tapped again while it is
# not (the next key then waits for its quiet turns to end). Other keys are tapped as they are.
menu_key() {
  local to_keys mode changes attempt
  case "$1" in
    Up | Down | Left | Right | Return | KP_Enter) ;;
    *)
      tap "$1"
      return 0
      ;;
  esac
  wait_keys_read
  # The mode and the count of changes to the keys from one reading of the log.
  changes=$(tr -d '\r' < "$log" | sed 's/^[^\t]*\t//' | grep -xF -e "$navigation 1" -e "$navigation 2" || true)
  to_keys=$(grep -cxF -- "$navigation 2" <<< "$changes" || true)
  mode=1
  [ -z "$changes" ] || mode=$(tail -1 <<< "$changes" | sed 's/.* //')
  tap "$1"
  [ "$mode" = 1 ] || return 0
  # A tap no turn saw is made again, every ten seconds, until the change is logged.
  for attempt in 1 2 3 4 5; do
    wait_for 100 log_count_reaches "$navigation 2" $((to_keys + 1)) && return 0
    tap "$1"
  done
  wait_for 100 log_count_reaches "$navigation 2" $((to_keys + 1)) || fail "$1 did not hand the menus to the keys"
}
# The pointer moved to the window pixel ($1, $2), where the menus take keys. The menus leave the
# keys for a move of the pointer, and the change is waited for, and then their quiet turns; a move
# to where the pointer already is would be none, so from the keys it goes by a point 150 pixels
# towards the window's middle first (or up or down, should the pointer be there).
pointer_to() {
  local to_pointer X Y WIDTH HEIGHT WINDOW SCREEN px py ax ay attempt
  to_pointer=$(log_count "$navigation 1")
  if [ "$(navigation_mode)" = 2 ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    px=$X py=$Y
    eval "$(xdotool getmouselocation --shell)"
    px=$((X - px)) py=$((Y - py))
    ax=$(($1 + ($1 > WIDTH / 2 ? -150 : 150))) ay=$2
    if [ $(((px - ax) * (px - ax) + (py - ay) * (py - ay))) -lt 400 ]; then
      ax=$1 ay=$(($2 + ($2 > HEIGHT / 2 ? -150 : 150)))
    fi
    # A move no turn saw is made again, by the other of two points 20 pixels apart (a move to where
    # the pointer already is would be none).
    for attempt in $(seq 1 12); do
      xdotool mousemove --window "$window" "$ax" $((ay + attempt % 2 * 20))
      wait_for 50 log_count_reaches "$navigation 1" $((to_pointer + 1)) && break
    done
    log_count_reaches "$navigation 1" $((to_pointer + 1)) || fail "the pointer did not take over the menus"
  fi
  xdotool mousemove --window "$window" "$1" "$2"
  wait_keys_read
}
# The pointer moved to the window pixel ($1, $2), then the arrow key $3.
pointer_then_arrow() {
  pointer_to "$1" "$2"
  menu_key "$3"
}
# Taps the keys in order, then waits for the log to hold the line $1 times. The last key is the one
# that brings the line: it is tapped again as long as the program has not acted on it, neither
# with the line nor by bringing another screen on top (every ten seconds, six times at most).
keys_until() {
  local line=$1 times=$2 tops attempt
  shift 2
  for key in "${@:1:$#-1}"; do menu_key "$key"; done
  for attempt in 1 2 3 4 5 6; do
    tops=$(tr -d '\r' < "$log" | grep -cF -- "$on_top" || true)
    menu_key "${!#}"
    wait_for 100 log_count_reaches "$line" "$times" && return 0
    on_top_count_exceeds "$tops" && break
  done
  wait_for 300 log_count_reaches "$line" "$times" || fail "$* did not bring up: $line"
}
# From the main menu, the screen of row $1 (as in menu_row), whose class is $2 ("ContextStartGame."),
# on top. On a loaded machine a frame can outlast a tap: a lost Down opens another screen, which
# Escape closes, and the row is tried again. The keys that follow wait for the screen to be on top.
open_menu_row() {
  local row=$1 screen=$2 screens menus attempt
  screens=$(log_count "$on_top $screen")
  for attempt in 1 2 3; do
    menus=$(log_count "$menu")
    menu_row "$row"
    menu_key Return
    if wait_for 100 log_count_reaches "$on_top $screen" $((screens + 1)); then
      wait_keys_read
      return 0
    fi
    # Escape on the main menu itself would ask to quit.
    if [ "$(tr -d '\r' < "$log" | grep -F "$on_top" | tail -1 | sed 's/.*Activating //')" != ContextMainGame. ]; then
      tap Escape
      wait_for 100 log_count_reaches "$menu" $((menus + 1)) || true
    fi
  done
  fail "row $row of the main menu did not bring up $screen"
}
# From the main menu, Start game: a new game-mode screen with the pointer on its first mode.
open_game_modes() { open_menu_row 2 ContextStartGame.; }
# Waits for the game settings to come on top (the log held the line $1 times before) and to read
# the keys.
game_settings_up() {
  wait_for 300 log_count_reaches "$on_top ContextGameSettings." $(($1 + 1)) || fail "the game settings did not come up"
  wait_keys_read
}

# On a stopped net manager (the pointer left at the top of the screen), Down reaches Try again,
# in the middle at the bottom; Cancel, to its left, closes the net manager back to the game modes,
# and Escape closes those: the main menu comes up again.
cancel_to_menu() {
  local menus modes_up
  menus=$(log_count "$menu")
  modes_up=$(log_count "$on_top ContextStartGame.")
  pointer_then_arrow 512 0 Down
  keys_until "$on_top ContextStartGame." $((modes_up + 1)) Left Return
  keys_until "$menu" $((menus + 1)) Escape
}

# Control+Alt+X: the emergency exit of the game in play; the screen stops and closes.
emergency_exit() {
  xdotool keydown ctrl alt
  sleep 0.5
  xdotool keydown x
  wait_for 100 log_count_reaches "$said Emergency exit requested." "$1" || {
    xdotool keyup x alt ctrl
    fail "no emergency exit"
  }
  xdotool keyup x alt ctrl
  sleep 1
}

# Keyboard navigation of the main menu: the keyboard's pointer starts from the mouse's, so from the
# top of the screen above the menu's column, Down n times reaches the n-th row (1 the change-players
# link, 2 Start game, 3 the hall of fame, 4 the options, 5 the credits).
# The menus are handed to the keys first by Up, which finds nothing above the top of the screen: a
# release of Enter that a loaded machine has yet to read (the one that closed the screen before)
# may hand them over meanwhile, and an arrow then read in the quiet turns of that change would be
# lost; Up lost so costs nothing.
menu_row() {
  local i
  pointer_to 512 0
  menu_key Up
  for i in $(seq 1 "$1"); do menu_key Down; done
}

# From the main menu, Start game and Solo (the mode chosen at first), then Next: the career menu,
# with the pointer on Medals, the top of the career box.
open_career_menu() {
  local careers
  careers=$(log_count "$on_top ContextCareer.")
  open_game_modes
  keys_until "$modes 0, bFriendsGame=0" $(($(log_count "$modes 0, bFriendsGame=0") + 1)) Right Return
  wait_for 300 log_count_reaches "$on_top ContextCareer." $((careers + 1)) || fail "the career menu did not come up"
  wait_keys_read
}

# From the main menu to a solo game in play, through the career menu: Next, below the career box.
# The keyboard's pointer starts from the mouse's: from just above Next, one Down reaches it (five
# from Medals would pass every button of the box, and one of them lost on a loaded machine would
# click a button instead: World-wide careers opens the browser). The mission ticked at first is
# taken: a new one for a new player; "Continue mission" when a saved one exists. A loaded machine
# can also take many seconds over the Return: the Escapes back would then leave the game that has
# just started.
start_solo_game() {
  local games plays attempt
  games=$(log_count "$started 0, bFriendsGame=0, bDoNotMatch=0")
  plays=$(log_count "$said Play!")
  for attempt in 1 2 3; do
    open_career_menu
    pointer_to 900 600
    menu_key Down
    menu_key Return
    wait_for 300 log_count_reaches "$started 0, bFriendsGame=0, bDoNotMatch=0" $((games + 1)) && break
    back_to_menu
  done
  log_count_reaches "$started 0, bFriendsGame=0, bDoNotMatch=0" $((games + 1)) || fail "Next did not start the solo game"
  wait_for 100 log_count_reaches "$said Play!" $((plays + 1)) || fail "the solo game did not reach play"
}

# From the main menu, the career statistics page (one row below Medals) saved as frame-$1.bmp, and
# back to the main menu.
career_statistics() {
  open_career_menu
  keys_until "$on_top ContextCareerStatistics." $(($(log_count "$on_top ContextCareerStatistics.") + 1)) Down Return
  sleep 1
  save_frame "$1"
  back_to_menu
}

# Escape, once a screen, until the main menu is back (at most $1 screens, 3 unless given). Each
# Escape waits for the screen below to come on top: a loaded machine can take seconds over it, and
# an Escape more would reach the screen below (on the main menu, the question whether to quit).
back_to_menu() {
  local menus i tops
  menus=$(log_count "$menu")
  for i in $(seq 1 "${1:-3}"); do
    tops=$(tr -d '\r' < "$log" | grep -cF -- "$on_top" || true)
    tap Escape
    wait_for 100 on_top_count_exceeds "$tops" || true
    wait_for 10 log_count_reaches "$menu" $((menus + 1)) && return 0
  done
  fail "Escape did not lead back to the main menu"
}
on_top_count_exceeds() { [ "$(tr -d '\r' < "$log" | grep -cF -- "$on_top" || true)" -gt "$1" ]; }

# The menus handed to the keys, if the pointer has them: Down, which on the main menu moves the
# pointer onto a row and clicks nothing. A question then comes up with the pointer on its first
# button; with the pointer in charge it would stay where the mouse is.
keys_on_main_menu() { [ "$(navigation_mode)" = 2 ] || menu_key Down; }
# Escape on the main menu asks first; the question comes up with the pointer on Yes, which Enter
# clicks on its release once the menus read it. The program then ends with status 0. Given a name
# $1, the question's frame is saved as frame-$1.bmp before the answer.
quit_by_escape() {
  local boxes
  keys_on_main_menu
  wait_keys_read
  boxes=$(log_count "$on_top ContextMessageBox.")
  xdotool keydown Escape
  wait_for 600 log_count_reaches "$on_top ContextMessageBox." $((boxes + 1)) || {
    xdotool keyup Escape
    fail "Escape on the main menu did not ask whether to quit"
  }
  xdotool keyup Escape
  wait_keys_read
  [ -z "${1:-}" ] || save_frame "$1"
  xdotool keydown Return
  sleep 1
  xdotool keyup Return
  wait_exit
  [ "$status" -eq 0 ] || fail "Escape and Yes ended the program with status $status"
  log_has "Xaf::~Xaf(): Done. Clean exit." || fail "no clean exit"
}

# What every run checks on its way out: no stand-in screen and no crash files (the session
# recording of the last game, crash.QX7Pellavin.net, is kept after every game).
check_clean_run() {
  log_has "Stand-in screen" && fail "a stand-in screen came up"
  compgen -G "$data/crash.*" | grep -qv '\.net$' && fail "crash files after a clean run"
  return 0
}

# --- message boxes of the window system (the program's error and warning boxes) ---
# The box $1 lies wholly on the 1024-px screen.
box_fits() {
  local geometry x width
  geometry=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$geometry")
  width=$(sed -n 's/.*Width: *//p' <<< "$geometry")
  [ "$x" -ge 0 ] && [ $((x + width)) -le 1024 ] || fail "the box does not fit the 1024-px screen: x=$x, width=$width"
}
# The rectangle of the box $1's OK button on the screen (rows, then columns, as contrast.py takes
# them), found by the button's colour (0x2a3a5c, the box's own colours); fails until it is drawn.
box_button() {
  local geometry
  geometry=$(xwininfo -id "$1")
  python3 - "$XVFB_SCREEN" "$(dirname "$0")/lib" \
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$geometry")" "$(sed -n 's/.*Height: *//p' <<< "$geometry")" \
    "$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$geometry")" "$(sed -n 's/.*Width: *//p' <<< "$geometry")" <<'EOF'
import sys
sys.path.insert(0, sys.argv[2])
from xwd import screen
data, first, width, height, size, line = screen(sys.argv[1])
top, rows, left, columns = (int(value) for value in sys.argv[3:7])
found = [(row, column) for row in range(max(top, 0), min(top + rows, height))
         for column in range(max(left, 0), min(left + columns, width))
         if tuple(data[first + row * line + column * size + 2 - i] for i in range(3)) == (0x2a, 0x3a, 0x5c)]
if len(found) < 100:
    sys.exit(1)
print(min(r for r, _ in found), max(r for r, _ in found) + 1, min(c for _, c in found), max(c for _, c in found) + 1)
EOF
}
# The caption of the box $1's OK button reads at 4.5:1 or better against the button (lib/contrast.py
# over the button on the screen); prints the contrast.
box_button_reads() {
  local button report status=0
  wait_for 100 box_button "$1" || fail "no OK button drawn on the box"
  button=$(box_button "$1")
  # shellcheck disable=SC2086
  report=$(python3 "$(dirname "$0")/lib/contrast.py" "$XVFB_SCREEN" $button) || status=$?
  echo "the box's OK button: $report"
  [ "$status" -eq 0 ] || fail "the box's OK button reads under 4.5:1"
}

# --- saved frames (24- or 32-bit BMP files, as F9 writes them) ---
# The named regions of the screen, each an array of its name (rows, then columns, as in
# frame_region): "${mute_box[@]}". One table, lib/regions.txt, holds them for every script.
while read -r region_name region_top region_bottom region_left region_right _; do
  case "$region_name" in "" | "#"*) continue ;; esac
  declare -ga "$region_name=($region_top $region_bottom $region_left $region_right)"
done < "$(dirname "$0")/lib/regions.txt"
# A little-endian number of $3 bytes at offset $2 of file $1.
bmp_field() { od -An -t"$4$3" -j"$2" -N"$3" "$1" | tr -d ' '; }
# The bytes of a rectangle of a saved frame, rows $2 to $3 (counted from the top, the last one
# left out), columns $4 to $5 alike.
frame_region() {
  local file=$1 top=$2 bottom=$3 left=$4 right=$5 offset width height bytes stride y row
  offset=$(bmp_field "$file" 10 4 u)
  width=$(bmp_field "$file" 18 4 d)
  height=$(bmp_field "$file" 22 4 d)
  bytes=$(($(bmp_field "$file" 28 2 u) / 8))
  stride=$(((width * bytes + 3) / 4 * 4))
  for ((y = top; y < bottom; y++)); do
    if [ "$height" -gt 0 ]; then row=$((height - 1 - y)); else row=$y; fi
    dd if="$file" iflag=skip_bytes,count_bytes bs=65536 skip=$((offset + row * stride + left * bytes)) \
      count=$(((right - left) * bytes)) status=none
  done
}
# Fails unless at least $2 bytes of the frame frame-$1.bmp (all of it, or the rectangle given as in
# frame_region) are not black.
frame_lit() {
  local name=$1 least=$2 lit
  shift 2
  if [ $# -eq 0 ]; then
    lit=$(tail -c +55 "$tmp/frame-$name.bmp" | tr -d '\0' | wc -c)
  else
    lit=$(frame_region "$tmp/frame-$name.bmp" "$@" | tr -d '\0' | wc -c)
  fi
  [ "$lit" -ge "$least" ] || fail "the frame of the $name is nearly black ($lit lit bytes)"
}
# The pointer to the right of the screen's middle, off every text and item, for a frame of the
# texts alone.
pointer_aside() { pointer_to 1000 100; }
# Fails unless each text of frame-$1.bmp in the regions named after it (names of lib/regions.txt,
# a trailing "*" standing for every name that starts with the rest) reads at 4.5:1 or better against
# what lies right behind it (lib/contrast.py), or at the contrast its region's line asks for;
# prints each one's contrast.
texts_read() {
  local name=$1 report status=0
  shift
  report=$(python3 "$(dirname "$0")/lib/contrast.py" "$tmp/frame-$name.bmp" "$@") || status=$?
  sed "s/^/$name: /" <<< "$report"
  [ "$status" -eq 0 ] || fail "a text of the $name reads under its least contrast or is missing"
}
# Succeeds when the rectangle (as in frame_region) differs between frame-$1.bmp and frame-$2.bmp.
frames_differ() {
  local first=$1 second=$2
  shift 2
  ! cmp -s <(frame_region "$tmp/frame-$first.bmp" "$@") <(frame_region "$tmp/frame-$second.bmp" "$@")
}
# The pixels of a rectangle of frame-$1.bmp (given as in frame_region) that are of the kind $2, one
# line of 0 or 1 a pixel: "bright" (every channel at least 160: text and ships, not the stars and
# panels behind them), "violet" (blue at least 200, red at least 120 and above green: the
# lightning of a firing ship) or "label" (red at least 200, green at least 120, and red 60 above
# green or blue at least 245: the pink or white text of a menu item that can be chosen, not the dim
# red of a disabled one nor the light plate behind it); "level" gives each pixel's darkest channel
# instead of 0 or 1.
frame_mask() {
  local name=$1 kind=$2 bytes
  shift 2
  bytes=$(($(bmp_field "$tmp/frame-$name.bmp" 28 2 u) / 8))
  frame_region "$tmp/frame-$name.bmp" "$@" | od -An -v -tu1 -w"$bytes" | awk -v kind="$kind" '{
    if (kind == "violet") print ($1 >= 200 && $3 >= 120 && $2 + 20 < $3) ? 1 : 0
    else if (kind == "label") print ($3 >= 200 && $2 >= 120 && ($3 - $2 >= 60 || $1 >= 245)) ? 1 : 0
    else if (kind == "level") print ($1 < $2 ? ($1 < $3 ? $1 : $3) : ($2 < $3 ? $2 : $3))
    else print ($1 >= 160 && $2 >= 160 && $3 >= 160) ? 1 : 0
  }'
}
# Succeeds when the rectangle holds the same text in frame-$1.bmp and frame-$2.bmp, whatever moves
# behind it: a pixel differs when it is bright in one (every channel at least 180: the strokes of a
# text) and dark in the other (a channel below 110: a panel). The rims of the glyphs, blended with
# what shows through a translucent panel, lie between the two and change with the background from
# frame to frame; a changed digit moves whole strokes. Over the menus' starfield, whose brightest
# stars twinkle, text_slack (0 unless set) pixels may differ; a changed digit differs in many more.
frames_same_text() {
  local first=$1 second=$2 differ
  shift 2
  differ=$(paste <(frame_mask "$first" level "$@") <(frame_mask "$second" level "$@") |
    awk '($1 >= 180 && $2 < 110) || ($2 >= 180 && $1 < 110)' | wc -l)
  [ "$differ" -le "${text_slack:-0}" ]
}
# Succeeds when at least $3 pixels of the rectangle of frame-$1.bmp are of the kind $2.
frame_shows() {
  local name=$1 kind=$2 least=$3
  shift 3
  [ "$(frame_mask "$name" "$kind" "$@" | grep -c 1 || true)" -ge "$least" ]
}

# --- the HUD and the session recording ---
# The HUD's texts of player 1 (whose client records) in frame-$1.bmp and frame-$2.bmp are the same:
# his score and counts, and the boss's damage.
hud_texts=(score_1 damage counts_1)
same_hud() {
  local region
  for region in "${hud_texts[@]}"; do
    region="$region[@]"
    frames_same_text "$1" "$2" "${!region}" || return 1
  done
}

# For a failed same_hud: each of the HUD's texts that differs between frame-$1.bmp and frame-$2.bmp,
# drawn for the test's output, a character a pixel: "#" a stroke, "+" a rim, "." a panel.
hud_difference() {
  local region
  for region in "${hud_texts[@]}"; do
    local -n area=$region
    frames_same_text "$1" "$2" "${area[@]}" && continue
    echo "$region in frame-$1 and then in frame-$2:"
    text_picture "$1" "${area[@]}"
    text_picture "$2" "${area[@]}"
  done
}
text_picture() {
  frame_mask "$1" level "${@:2}" | awk -v width=$(($5 - $4)) '{
    line = line ($1 >= 180 ? "#" : $1 >= 110 ? "+" : ".")
    if (NR % width == 0) { print line; line = "" }
  }'
}

# How far the program has read its session recording: the read position of the open file, nothing
# while it is not open.
recording_read_at() {
  local fd wanted
  wanted=$(realpath -m "$data/crash.QX7Pellavin.net")
  for fd in /proc/"$pid"/fd/*; do
    if [ "$(readlink "$fd" 2>/dev/null)" = "$wanted" ]; then
      sed -n 's/^pos:[[:space:]]*//p' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null || true
      return 0
    fi
  done
}
# From the main menu, Playback on the game-mode screen plays the session recording to its end.
# With "frames", frames are saved until then, each as frame-playing.bmp, and the last one before
# the end is kept as frame-playback-last.bmp. A playback takes at most one recorded packet a
# frame: on a loaded machine it runs behind the game, and a screenshot costs it more. So it is
# given as long as it goes on reading the recording, and fails once it has read nothing for
# $PLAYBACK_SECONDS (120 unless set).
play_back() {
  local frames=${1:-} games plays finished at="" read_at still
  games=$(log_count "$started 4, bFriendsGame=0, bDoNotMatch=0")
  plays=$(log_count "$said Play!")
  finished=$(($(log_count "$said Playback finished.") + 1))
  rm -f "$tmp/frame-playback-last.bmp"
  open_game_modes
  keys_until "$started 4, bFriendsGame=0, bDoNotMatch=0" $((games + 1)) Down Down Down Down Down Return Right Right Return
  wait_for 100 log_count_reaches "$said Play!" $((plays + 1)) || fail "the playback did not start"
  still=$SECONDS
  while ! log_count_reaches "$said Playback finished." "$finished"; do
    read_at=$(recording_read_at)
    if [ "$read_at" != "$at" ]; then
      at=$read_at
      still=$SECONDS
    fi
    [ $((SECONDS - still)) -lt "${PLAYBACK_SECONDS:-120}" ] ||
      fail "the playback did not end: it read nothing more of the recording for ${PLAYBACK_SECONDS:-120} s (at byte ${at:-none})"
    if [ "$frames" = frames ]; then
      save_frame playing
      log_count_reaches "$said Playback finished." "$finished" || cp "$tmp/frame-playing.bmp" "$tmp/frame-playback-last.bmp"
    else
      sleep 1
    fi
  done
  [ "$frames" = frames ] || return 0
  [ -f "$tmp/frame-playback-last.bmp" ] || fail "no frame of the playback"
  if [ -n "${E2E_FRAMES:-}" ]; then cp "$tmp/frame-playback-last.bmp" "$E2E_FRAMES/"; fi
  frame_lit playback-last 100000
}
