#!/usr/bin/env bash
# The real program under Xvfb over a data folder whose profile file (QX7Pellavin.pro) and
# high-score file (QX7Pellavin.hst) hold garbage: each is reported in the log and kept aside as
# "<file>.damaged", unchanged, and the program starts all the same. With no profile left, the main
# menu asks for a first name; the new profile and table are saved over fresh files, and Escape and
# Yes end the program cleanly; a user configuration that cannot be saved is reported once, though
# the program tries at the menu and at its end. The system's language is Portuguese, which the program does not offer:
# it plays in English without asking. A copy of the program whose static configuration is damaged
# ends with an error box that fits the screen, its OK readable, and quotes the damaged line with
# its bytes that are no text escaped.
# Usage: damaged_files.sh <folder of the built program>
set -euo pipefail

E2E_TIMEOUT=240
source "$(dirname "$0")/lib/screens.sh"

mkdir -p "$data"
printf 'not a profile file\n' > "$data/QX7Pellavin.pro"
printf 'not a high-score file\n' > "$data/QX7Pellavin.hst"
# The user configuration cannot be saved (a link into a folder that does not exist): the program
# saves it at the menu, at the question and at its end, and says so once.
ln -s "$tmp/no/such/folder/QX7Pellavin.cfg" "$data/QX7Pellavin.cfg"

LC_ALL=pt_BR.UTF-8 start 2>/dev/null
wait_for 100 log_has "$splash" || fail "the logo splash did not come up"
press_until space "$story" 1
skip_story
enter_name Ben
save_frame menu
frame_lit menu 100000

for file in "profile file:QX7Pellavin.pro:not a profile file" "configuration file:QX7Pellavin.hst:not a high-score file"; do
  IFS=: read -r description name contents <<< "$file"
  log_has "WARNING: The $description $data/$name is damaged or of another version and was not loaded; it is kept as $data/$name.damaged." \
    || fail "the damaged $name was not reported"
  [ "$(cat "$data/$name.damaged")" = "$contents" ] || fail "$name.damaged does not hold the damaged file"
done

log_in_order "ContextLanguageSelect::autodetectLanguage(): Trying to autodetect system language 'pt'..." \
  "ContextLanguageSelect::autodetectLanguage(): Not found." "$menu"
log_has "$on_top ContextLanguageSelect." && fail "the language selection came up"

quit_by_escape
unsaved="WARNING: Could not save the user configuration to $data/QX7Pellavin.cfg."
[ "$(grep -cxF "$unsaved" "$tmp/out.txt")" = 1 ] || fail "the unsaved user configuration was not reported once on stderr"
[ "$(log_count "Xaf::saveConfig(): $unsaved")" = 1 ] || fail "the unsaved user configuration was not logged once"
for name in QX7Pellavin.pro QX7Pellavin.hst; do
  [ -s "$data/$name" ] || fail "no new $name was saved"
  cmp -s "$data/$name" "$data/$name.damaged" && fail "the new $name is the damaged one"
done
check_clean_run

# A copy of the program beside a static configuration whose graphics line holds bytes that are no
# text: the error box, centred on the screen and not on the window that is not yet sized, fits it,
# quotes the line with those bytes escaped, and its OK reads. OK ends the program.
program="$tmp/program"
mkdir "$program"
for file in "$bin"/*; do ln -s "$file" "$program/"; done
rm "$program/vellaron" "$program/QX7Pellavin.cfg.static"
cp "$bin/vellaron" "$program/"
sed 's/^hq2x=.*/hq2x\x01\x1b[2J\x81=1/' "$bin/QX7Pellavin.cfg.static" > "$program/QX7Pellavin.cfg.static"
line=$(grep -n '^hq2x' "$program/QX7Pellavin.cfg.static" | cut -d: -f1)
rm -f "$log"
"$program/vellaron" > "$tmp/out.txt" 2>&1 &
pid=$!
error_box=""
find_error_box() { error_box=$(xdotool search --name '^Error$' | head -1) && [ -n "$error_box" ]; }
wait_for 600 find_error_box || fail "no error box for the damaged static configuration"
box_fits "$error_box"
box_button_reads "$error_box"
xdotool windowfocus --sync "$error_box" key Return || true
wait_exit
[ "$status" -ne 0 ] || fail "the damaged static configuration ended the program with status 0"
log_has "The static configuration $program/QX7Pellavin.cfg.static is damaged at line $line: \"hq2x\\x01\\x1b[2J\\x81=1\"." ||
  fail "the damaged line was not quoted with its bytes escaped"
echo "ok: the damaged profile and high-score files were reported and kept aside, and the program started;" \
  "a damaged static configuration was shown in a box that fits the screen"
