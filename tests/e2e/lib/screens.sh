# Shared by the scripts that go through the program's first screens: program.sh, the log lines of
# the title screens and the steps a user takes through them.
source "$(dirname "$0")/lib/program.sh"
# A system language the shipped mask offers would settle that language instead of English.
export LC_ALL=C LC_MESSAGES=C LANG=C

splash="LogoSplashContext::onActivate(): Showing the logo splash."
story="IntroStoryContext::onActivate(): Showing the intro story."
menu="ContextMain::onActivate(): Showing the main menu."

# Starts the program and waits for its first screens; the window gets the keyboard.
start() {
  "$bin/vellaron" > "$tmp/out.txt" 2>&1 &
  pid=$!
  wait_for 600 log_has "Global initialization complete at t=" || fail "the start-up of the globals did not end"
  window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
  [ -n "$window" ] || fail "no window found"
  xdotool windowfocus --sync "$window"
}

# A pointer press skips the story to the main menu; it is made in the letterbox above the picture,
# so it lands on no item. A key would go on repeating into the name dialog of a first start.
skip_story() {
  wait_for 100 log_has "$story" || fail "the intro story did not come up"
  xdotool mousemove --window "$window" 20 20 click 1
  wait_for 100 log_has "$menu" || fail "a press did not skip the story to the main menu"
}

# On a first start the name dialog covers the menu: the name typed and Enter bring the menu back.
# A key held to skip the splash on a loaded machine can leave repeats queued behind it, which
# reach the dialog as spaces: they are taken back first.
enter_name() {
  local i
  for i in $(seq 1 24); do xdotool key BackSpace; done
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
