#!/usr/bin/env bash
# The copy check: the text played through the sound server without its echo, the copy typed as it
# sounds and after, the
# result aligned word by word with its accuracy, and a line in the history
# of the XDG data directory; refused without a terminal; a history that
# cannot be written is a warning, the score still shown.
source "$(dirname "$0")/lib.sh" "$@"
# The text is heard through the test sound server.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"

text='THE QUICK BROWN FOX'
now() { date +%s.%N; }

# How long the text sounds at 60 WPM, from an audio file's summary line
# ("... 0:04.260 of audio ...").
new_dir
summary=$(cd "$DIR" && "$MORSEMID" --wpm 60 --text "$text" --format wav -o fox.wav)
playing=$(sed -E 's/.* ([0-9]+):([0-9.]+) of audio.*/\1 \2/' <<<"$summary" | awk '{ print $1 * 60 + $2 }')

# Copy as it is heard: what is typed while the text sounds shows at once
# under the played time, and stays in the copy; the rest is typed once it
# has ended.
start_program --env XDG_DATA_HOME="$DIR/data" --copy --wpm 25 --text 'CQ DE K1ABC'
wait_for "Scrivi ciò che senti, come su carta:" || true
wait_for "0:01 / 0:" || true
send -l "cq de"
wait_for "CQ DE" || true
shown=$(screen_text)
sed -n 22p <<<"$shown" | grep -qE '^ 0:0[0-9] / 0:0[0-9]  █*░+$' || fail "no played time and bar while it sounds: $shown"
sed -n 1,21p <<<"$shown" | grep -qF "K1ABC" && fail "the text was echoed while it played"
wait_for "Scrivi ciò che hai sentito" 20 || true
send -l " k1abd"
wait_for "CQ DE K1ABD" || true
send Enter
wait_for "Precisione: 88 % (8 segni giusti su 9)" || true
screen_text | grep -qF "Interrotta" && fail "a copy ended after the text is said to be cut short"
send Space
expect_exit 0

# Enter while it sounds ends the copy there, and the score counts what had
# sounded.
start_program --env XDG_DATA_HOME="$DIR/data" --copy --wpm 20 --text 'CQ CQ CQ DE K1ABC K1ABC'
wait_for "Scrivi ciò che senti" || true
wait_for "0:03 / 0:" || true
send -l "cq cq"
send Enter
wait_for "Interrotta a 0:0" || true
shown=$(screen_text)
# About three seconds of the 18 signs: the two CQ at most.
grep -qE "Precisione: [0-9]+ % \([0-9] segni giusti su [2-4]\)" <<<"$shown" || fail "a copy cut short: $shown"
grep -qF "K1ABC" <<<"$shown" && fail "the text not yet sounded is in the report: $shown"
send Space
expect_exit 0

# With --head-copy the keys typed while it sounds are kept, not shown.
start_program --env XDG_DATA_HOME="$DIR/data" --copy --head-copy --wpm 25 --text 'CQ DE'
wait_for "Ascolta e scrivi a memoria" || true
send -l "cq"
sleep 0.3
screen_text | sed -n 5,21p | grep -qF "CQ" && fail "a head copy is shown while the text sounds"
wait_for "Scrivi ciò che hai sentito" 20 || true
wait_for "CQ" || true
send -l " de"
send Enter
wait_for "Precisione: 100 % (4 segni giusti su 4)" || true
send Space
expect_exit 0
[ "$(wc -l <"$DIR/data/morsemid/history.tsv")" = 4 ] || fail "the three checks are not in the history: $(cat "$DIR/data/morsemid/history.tsv")"
rm -r "$DIR/data"

# A copy that misses a sign and has a word for another, with a speed given:
# no speed box. Keys typed while the text plays are part of the copy.
start_program --env XDG_DATA_HOME="$DIR/data" --copy --wpm 60 --text "$text"
started=$(now)
wait_for "Scrivi ciò che senti" || true
send -l "the"
screen_text | sed -n 1,21p | grep -qF "QUICK" && fail "the text was echoed while it played"
wait_for "Scrivi ciò che hai sentito" 20 || true
waited=$(awk -v a="$started" -v b="$(now)" 'BEGIN { print b - a }')
awk -v w="$waited" -v p="$playing" 'BEGIN { exit !(w >= p - 0.1) }' ||
  fail "the sound was over after ${waited} s, before the text's ${playing} s had passed"
screen_text | grep -qF "THE" || fail "the keys typed while the text played are not in the copy: $(screen_text)"
send -l " quick"
send BSpace BSpace BSpace
send -l "ck green fox"
wait_for "THE QUCK GREEN FOX" || true
send Enter
wait_for "Precisione: 75 % (12 segni giusti su 16)" || true
shown=$(screen_text)
grep -qF " Testo  THE QUICK BROWN FOX" <<<"$shown" || fail "the text's row: $shown"
grep -qF " Copia  THE QU_CK GREEN FOX" <<<"$shown" || fail "the copy's row: $shown"
grep -qE "Segni sbagliati più spesso: +I 1  B 1  O 1  W 1" <<<"$shown" || fail "the signs most often wrong: $shown"
# The signs copied as others in their colour (light red), the rest plain.
screen_escapes | grep -q $'\e\\[91mG' || fail "the confused G is not coloured: $(screen_escapes | sed -n 6p | cat -v)"
send Space
expect_exit 0
expect_screen_restored
history="$DIR/data/morsemid/history.tsv"
[ "$(sed -n 1p "$history")" = $'date\tsource\tspeed\taccuracy\terrors\tkind\tlesson\tgroups\tsigns\ttimes' ] || fail "history header: $(cat "$history")"
sed -n 2p "$history" | grep -qE $'^20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\t--text\t60 WPM\t75\tI:1 B:1 O:1 W:1\tcopy\t0\t4\tT:1/1 H:1/1 E:1/1 Q:1/1 U:1/1 I:1/0 C:1/1 K:1/1 B:1/0 R:1/1 O:2/1 W:1/0 N:1/1 F:1/1 X:1/1$' ||
  fail "history line: $(cat -A "$history")"
[ "$(stat -c %a "$history") $(stat -c %a "$DIR/data/morsemid")" = "600 700" ] ||
  fail "history modes: $(stat -c '%a %n' "$history" "$DIR/data/morsemid")"
[ -s "$WORK/stderr" ] && fail "a standard error after a written history: $(cat "$WORK/stderr")"

# On the screens: the speed box, then the check; the
# history is appended to.
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program --env XDG_DATA_HOME="$DIR/data" --copy paris
wait_for "Caratteri p.m." || true
send Enter
wait_for "( 10÷100 )" || true
send 1 0 0 Enter
wait_for "Scrivi ciò che hai sentito" 20 || true
send -l "paris paris"
send Enter
wait_for "Precisione: 100 % (10 segni giusti su 10)" || true
send Space
expect_exit 0
sed -n 3p "$history" | grep -qE $'\tPARIS.TXT\t20 WPM\t100\t\tcopy\t0\t2\tP:2/2 A:2/2 R:2/2 I:2/2 S:2/2$' || fail "second history line: $(cat -A "$history")"

# Esc while the text plays ends the program, and records nothing.
start_program --env XDG_DATA_HOME="$DIR/data" --copy --wpm 5 --text "$text"
wait_for "Scrivi ciò che senti" || true
send Escape
expect_exit 0
[ "$(wc -l <"$history")" = 3 ] || fail "a check left with Esc was recorded: $(cat "$history")"

# A history that cannot be written: the score all the same, and a warning
# once the terminal is restored.
printf 'not a folder' >"$DIR/file"
start_program --env XDG_DATA_HOME="$DIR/file" --copy --wpm 60 --text SOS
wait_for "Scrivi ciò che hai sentito" 20 || true
send -l "sos"
send Enter
wait_for "Precisione: 100 % (3 segni giusti su 3)" || true
screen_text | grep -qF "Lo storico non è stato scritto" || fail "no notice of the unwritten history"
send Space
expect_exit 0
grep -qF "morsemid: warning: the history of copy checks was not written: cannot create $DIR/file/morsemid: Not a directory" "$WORK/stderr" ||
  fail "history warning: $(cat "$WORK/stderr")"

# A history that is a named pipe is never opened to wait for a writer:
# the check ends as ever, the score shown, with a warning. A program that
# hangs there is stopped when the test ends.
mkdir -p "$DIR/fifo/morsemid"
mkfifo "$DIR/fifo/morsemid/history.tsv"
start_program --env XDG_DATA_HOME="$DIR/fifo" --copy --wpm 60 --text SOS
wait_for "Scrivi ciò che hai sentito" 20 || true
send -l "sos"
send Enter
wait_for "Precisione: 100 % (3 segni giusti su 3)" || true
screen_text | grep -qF "Lo storico non è stato scritto" || fail "a named pipe for a history: no notice of the unwritten history"
send Space
expect_exit 0
expect_screen_restored
grep -qxF "morsemid: warning: the history of copy checks was not written: $DIR/fifo/morsemid/history.tsv is a named pipe, not a regular file" "$WORK/stderr" ||
  fail "a named pipe for a history: $(cat "$WORK/stderr")"
[ -p "$DIR/fifo/morsemid/history.tsv" ] || fail "the named pipe of the history was replaced"

# In English under an English locale, where one is installed (under CI it
# must be).
if locale -a 2>/dev/null | grep -qiE '^en_US\.utf-?8$'; then
  start_program --env LC_ALL= --env LANGUAGE= --env LANG=en_US.UTF-8 --env XDG_DATA_HOME="$DIR/data" \
    --copy --wpm 60 --text 'CQ DE'
  wait_for "Type what you heard, as on paper:" 20 || true
  screen_text | grep -qF "COPY CHECK" || fail "the English typing screen: $(screen_text)"
  send -l "cq"
  send Enter
  wait_for "Accuracy: 50 % (2 of 4 signs right)" || true
  shown=$(screen_text)
  grep -qF " Text   CQ DE" <<<"$shown" || fail "the English text row: $shown"
  grep -qF " Copy   CQ __" <<<"$shown" || fail "the English copy row: $shown"
  send Space
  expect_exit 0
elif [ "${CI:-}" = true ]; then
  fail "the locale en_US.UTF-8 is not installed"
fi

# Without a terminal, a usage error.
set +e
(cd "$DIR" && "$MORSEMID" --copy --wpm 20 --text SOS </dev/null >out 2>err); status=$?
set -e
[ "$status" = 2 ] || fail "--copy without a terminal gave $status"
grep -qF "morsemid: --copy needs a terminal" "$DIR/err" || fail "no-terminal message: $(cat "$DIR/err")"

finish
