#!/usr/bin/env bash
# The screens in the user's language: under LANG=en_US.UTF-8 the title
# screen, the menu, the speed box, its messages and the notices are English
# in the cells of the Italian originals; the C locales keep the originals
# even when LANGUAGE asks for English. Needs the locale en_US.UTF-8: without
# it the test is skipped, and under CI it fails.
source "$(dirname "$0")/lib.sh" "$@"

if ! locale -a 2>/dev/null | grep -qiE '^en_US\.utf-?8$'; then
  cannot_run_here "the locale en_US.UTF-8 is not installed (sed -i 's/^# *en_US.UTF-8/en_US.UTF-8/' /etc/locale.gen && locale-gen)"
fi

english=(--env LC_ALL= --env LANGUAGE= --env LANG=en_US.UTF-8)

# The frame, block and arrow glyphs of a screen, everything else blank: two
# screens with the same boxes and columns give the same picture.
layout() { sed 's/[^│┌┐└┘├┤┬┴─═╒╕╘╛▒░↑↓█▀]/ /g; s/ *$//'; }

expect_line() {
  grep -qF -- "$1" <<<"$2" || fail "'$1' missing from the $3 screen"
}

# The title screen and the menu, in English and then in C.UTF-8 with
# LANGUAGE=en, which must change nothing.
new_dir
cp "$SAMPLES"/*.TXT "$DIR/"
start_program "${english[@]}"
wait_for "Pick using" || true
shown_english=$(screen_text)
for line in "│ │ turns your TXT files │ │" "│ │   into music files   │ │" "│ │      MID format      │ │" \
  "  suggestions are welcome." "Pick using < ↑ ↓ >, press ENTER" "│ The menu can list up to  │" \
  "│ 100 files.               │" "│  1  PANGRAM.TXT"; do
  expect_line "$line" "$shown_english" English
done
send Escape
expect_exit 0

start_program --env LANGUAGE=en
wait_for "Scegli con" || true
shown_italian=$(screen_text)
for line in "│ │ converte i files TXT │ │" "│ │      formato MID     │ │" "sono graditi i suggerimenti." \
  "Scegli con < ↑ ↓ > e premi INVIO" "│ Il menu è previsto fino a│"; do
  expect_line "$line" "$shown_italian" Italian
done
send Escape
expect_exit 0
[ "$(layout <<<"$shown_english")" = "$(layout <<<"$shown_italian")" ] ||
  fail "the English menu's boxes differ from the Italian ones: $(diff <(layout <<<"$shown_italian") <(layout <<<"$shown_english"))"

# The speed box, a speed too high, the completion notice; the file is the
# one the batch run writes.
start_program "${english[@]}"
wait_for "Pick using" || true
send Enter
wait_for "Characters p.m." || true
shown=$(screen_text)
for line in "│ The chosen file will be saved in MIDI format        │                 │" \
  "│ The playing speed can be given                      │ Characters p.m. │" \
  "│ in characters per minute or in words per minute     │ Words per min.  │" \
  "│                                     Desired speed:                    │"; do
  expect_line "$line" "$shown" "speed box"
done
send Enter
wait_for "Desired speed:  CPM ( 10-100 )" || true
send 2 0 0 Enter
wait_for "Speed from 10 to 100 CPM" || true
send 6 0 Enter
wait_for "MID file written" || true
screen_text | grep -qE '^ {31}MID file written *$' || fail "the completion notice is not in its cells: $(screen_text | tail -1)"
send Enter
expect_exit 0
(cd "$WORK" && cp "$SAMPLES/PANGRAM.TXT" . && "$MORSEMID" --cpm 60 PANGRAM.TXT >/dev/null)
cmp -s "$DIR/PANGRAM.MID" "$WORK/PANGRAM.MID" || fail "the English screens wrote another file than the batch run"

# With --play nothing is saved: the speed box says the file is played.
start_program "${english[@]}" --play
wait_for "Pick using" || true
send Enter
wait_for "Characters p.m." || true
expect_line "│ The chosen file will be played                      │                 │" "$(screen_text)" "--play's speed box"
send Escape
expect_exit 0

# No .TXT file: the notice in English.
new_dir
start_program "${english[@]}"
wait_for "│   No .TXT files  │" || true
expect_exit 0 5

# An Italian locale, where one is installed, shows the originals.
if locale -a 2>/dev/null | grep -qiE '^it_IT\.utf-?8$'; then
  new_dir
  cp "$SAMPLES/PARIS.TXT" "$DIR/"
  start_program --env LC_ALL= --env LANGUAGE= --env LANG=it_IT.UTF-8
  wait_for "Scegli con < ↑ ↓ > e premi INVIO" || true
  send Escape
  expect_exit 0
fi

cd /
finish
