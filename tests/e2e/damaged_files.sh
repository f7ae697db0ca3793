#!/usr/bin/env bash
# The real program under Xvfb over a data folder whose profile file (QX7Pellavin.pro) and
# high-score file (QX7Pellavin.hst) hold garbage: each is reported in the log and kept aside as
# "<file>.damaged", unchanged, and the program starts all the same. With no profile left, the main
# menu asks for a first name; the new profile and table are saved over fresh files, and Escape and
# Yes end the program cleanly. The system's language is Portuguese, which the program does not offer:
# it plays in English without asking.
# Usage: damaged_files.sh <folder of the built program>
set -euo pipefail

source "$(dirname "$0")/lib/screens.sh"

mkdir -p "$data"
printf 'not a profile file\n' > "$data/QX7Pellavin.pro"
printf 'not a high-score file\n' > "$data/QX7Pellavin.hst"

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
for name in QX7Pellavin.pro QX7Pellavin.hst; do
  [ -s "$data/$name" ] || fail "no new $name was saved"
  cmp -s "$data/$name" "$data/$name.damaged" && fail "the new $name is the damaged one"
done
check_clean_run
echo "ok: the damaged profile and high-score files were reported and kept aside, and the program started"
