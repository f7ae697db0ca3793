#!/usr/bin/env bash
# The real program under Xvfb: its window appears, the engine is built and runs turns (one of them
# saves the F9 screenshot), a second copy ends at once with status 0, SIGTERM ends it cleanly, the
# log holds the start-up and the numbered shut-down lines, the user configuration holds every
# engine key with its default (the language as the loading screen settled it), and the profile
# file is written. The window's icon is the main archive's; a copy whose archive lacks it logs that
# and runs without one.
# Usage: startup_shutdown.sh <folder of the built program>
set -euo pipefail

source "$(dirname "$0")/lib/program.sh"
# A system language the shipped mask offers other than English would settle that language instead.
export LC_ALL=C LC_MESSAGES=C LANG=C
config="$data/QX7Pellavin.cfg"
window_shown() { grep -qF '"Vellaron OMVA"' < <(xwininfo -root -tree); }

"$bin/vellaron" > "$tmp/out.txt" 2>&1 &
pid=$!

wait_for 600 window_shown || fail "the window did not appear"
echo "window shown"
wait_for 300 log_has "createXAF(): Entering game loop." || fail "the engine was not built"
echo "engine built"
log_has "Xaf::Xaf(): Started." || fail "no start line"

# A second copy ends at once, without a message, with status 0.
set +e
timeout 20 "$bin/vellaron" > "$tmp/second.txt" 2>&1
second=$?
set -e
[ "$second" -eq 0 ] || fail "the second copy ended with status $second"
[ -s "$tmp/second.txt" ] && fail "the second copy printed: $(cat "$tmp/second.txt")"
kill -0 "$pid" 2>/dev/null || fail "the first copy is gone"
echo "second copy ended at once"

# Turns run: F9, held until a turn has seen it, saves the back buffer beside the log. Then end it as
# a user's close would.
screenshot_taken() { compgen -G "$data/QX7Pellavin *.bmp" > /dev/null; }
window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
[ -n "$window" ] || fail "no window found"
xdotool windowfocus --sync "$window"

# The window's icon is the one packed in the main archive, pixel for pixel.
"$bin/wadtool" extract "$bin/QX7Pellavin.dat" "$tmp/unpacked" > /dev/null || fail "the main archive did not unpack"
icon=gfx/system/programicon.tga
xprop -id "$window" -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON > "$tmp/icon.txt" || fail "xprop failed"
python3 "$(dirname "$0")/lib/window_icon.py" "$tmp/unpacked/$icon" "$tmp/icon.txt" || fail "the window's icon is wrong"

xdotool keydown F9
wait_for 300 screenshot_taken || { xdotool keyup F9; fail "no turn took the F9 screenshot"; }
xdotool keyup F9
shot=$(compgen -G "$data/QX7Pellavin *.bmp" | head -1)
[ "$(head -c 2 "$shot")" = BM ] || fail "the screenshot is not a BMP file"
echo "a turn took the screenshot $(basename "$shot")"
kill -TERM "$pid"
wait_exit
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status"
echo "ended by SIGTERM with status 0"

# The log: start-up (the debug font among the services), then the turns, then the numbered
# shut-down, in this order.
expected=("FontGDI::FontGDI(): Creating GDI font (height=12 pixels, raw=12)."
          "FontGDI::FontGDI(): fontBaselineRaw=9, fontUppercaseLineRaw=2, fontLowercaseLineRaw=4"
          "Xaf::Xaf(): Started." "createXAF(): Entering game loop." "deleteXAF(): XAF shutting down..."
          "Xaf::~Xaf(): Initiating shutdown...")
for n in $(seq 1 14); do expected+=("Xaf::~Xaf(): $n..."); done
expected+=("Xaf::~Xaf(): Done. Clean exit.")
log_in_order "${expected[@]}"
texts=$(tr -d '\r' < "$log" | sed 's/^[^\t]*\t//')
frames=$(printf '%s\n' "$texts" | sed -n 's/^Xaf::~Xaf(): Rendered \([0-9]*\) frames, .*/\1/p')
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "no engine turn ran"

# Every engine key with its default.
cfg=$(tr -d '\r' < "$config" | sed '1s/^\xEF\xBB\xBF//')
for pair in "warning=Do NOT modify this file unless you are explicitly instructed to do so!" \
            "debugLevel=0" "debugCode=1" "bTickWhilePaused=No" "bEnableDelayedLoad=Yes"; do
  grep -qxF -- "$pair" <<< "$cfg" || fail "the user configuration lacks $pair"
done
# The loading screen settled the language: the C locale names no language of the mask, so English.
grep -qxF "defaultLanguage=0" <<< "$cfg" || fail "the user configuration lacks the settled defaultLanguage=0"
for section in "[Xaf]" "[XafNetwork]"; do
  grep -qxF "$section" <<< "$cfg" || fail "the user configuration lacks its $section section"
done
grep -qxF "bEmulateLocalhost=Yes" <<< "$cfg" || fail "the user configuration lacks bEmulateLocalhost=Yes"

# The profiles: none on a first start, and the profile file written at shut-down.
log_has "ProfileManager::onCurrentProfileChanged(): Changing profile to ''..." || fail "no profile change logged"
[ -s "$data/QX7Pellavin.pro" ] || fail "the profile file was not written"

# A clean run leaves no crash files.
ls "$data"/crash.* >/dev/null 2>&1 && fail "crash files were written"

# Without the icon in its archive the program says so in its log and runs, its window without an
# icon: a copy of the program beside a main archive packed again without that one entry.
copy="$tmp/copy"
mkdir -p "$copy"
cp "$bin/vellaron" "$bin"/QX7Pellavin.* "$copy/"
rm "$tmp/unpacked/$icon" "$tmp/unpacked/$icon.ini.preload"
"$bin/wadtool" pack "$tmp/unpacked" "$copy/QX7Pellavin.dat" --store > /dev/null || fail "the archive did not pack"
: > "$log"
"$copy/vellaron" > "$tmp/out.txt" 2>&1 &
pid=$!
wait_for 300 log_has "createXAF(): Entering game loop." || fail "the copy without an icon did not run"
log_has "No program icon: $icon is missing." || fail "the missing icon was not logged"
window=$(xdotool search --name '^Vellaron OMVA$' | head -1)
xprop -id "$window" _NET_WM_ICON | grep -q "not found" || fail "the window has an icon: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"
kill -TERM "$pid"
wait_exit
[ "$status" -eq 0 ] || fail "the copy without an icon ended with status $status"
echo "ok: $frames frames"
