#!/usr/bin/env bash
# The extended signs, the text's encoding, the line of left-out characters
# and long texts, in batch runs and on the screens.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
printf 'Ça va? <AR> 50%% #1 #2\r\n' > NOTES.TXT

set +e
"$MORSEMID" --wpm 12 NOTES >out 2>err; status=$?
[ "$status" = 0 ] || fail "standard run with left-out characters gave $status"
# The report is wrapped to 80 columns, and the hint has a line of its own.
expected='morsemid: 6 characters have no Morse code and were left out: "Ç" ×1, "<" ×1,
  ">" ×1, "%" ×1, "#" ×2
morsemid: --extended would key 1 of them'
[ "$(cat err)" = "$expected" ] || fail "standard report line: $(cat err)"
cp NOTES.MID standard.mid
printf 'a va? AR 50 1 2\r\n' > PLAIN.TXT
"$MORSEMID" --wpm 12 PLAIN >/dev/null 2>err
cmp -s standard.mid PLAIN.MID || fail "without --extended the file is not as before"
[ -s err ] && fail "a report for a text with nothing left out: $(cat err)"

"$MORSEMID" --wpm 12 --extended NOTES >out 2>err; status=$?
[ "$status" = 0 ] || fail "--extended gave $status"
expected='morsemid: 3 characters have no Morse code and were left out: "%" ×1, "#" ×2'
[ "$(cat err)" = "$expected" ] || fail "extended report line: $(cat err)"
LC_ALL=C "$MORSEMID" --wpm 12 --extended NOTES >out 2>err
expected='morsemid: 3 characters have no Morse code and were left out: "%" x1, "#" x2'
[ "$(cat err)" = "$expected" ] || fail "report line in the C locale: $(cat err)"

# The same words in code page 437 and in Latin-1 give the same file.
cp NOTES.MID utf8.mid
printf '\x80a va? <AR> 50%% #1 #2\r\n' > NOTES.TXT
"$MORSEMID" --wpm 12 --extended NOTES >/dev/null 2>&1
cmp -s utf8.mid NOTES.MID || fail "code page 437 text differs"
printf '\xC7a va? <AR> 50%% #1 #2\r\n' > NOTES.TXT
"$MORSEMID" --wpm 12 --extended --encoding latin1 NOTES >/dev/null 2>&1
cmp -s utf8.mid NOTES.MID || fail "Latin-1 text differs"

"$MORSEMID" --wpm 12 --encoding ebcdic NOTES >out 2>err; status=$?
[ "$status" = 2 ] || fail "an unknown encoding gave $status"
grep -q "unknown encoding 'ebcdic'" err || fail "unknown encoding message: $(cat err)"

# --long: a text of several MB; without it the same text is refused.
head -c 3000000 /dev/zero | tr '\0' 'E' > LONG.TXT
"$MORSEMID" --wpm 20 LONG >/dev/null 2>err; status=$?
[ "$status" = 255 ] || fail "a long text without --long gave $status"
grep -q "32767 bytes" err || fail "long text message: $(cat err)"
"$MORSEMID" --wpm 20 --long LONG >/dev/null 2>err; status=$?
[ "$status" = 0 ] || fail "--long gave $status: $(cat err)"
[ "$(stat -c %s LONG.MID)" = $((65 + 5 + 10 * 3000000 + 4)) ] || fail "LONG.MID is $(stat -c %s LONG.MID) bytes"
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"
set -e

# On the screens: the options apply to the conversion, the echo shows the
# extended signs as the PC's code page has them, and the line of left-out
# characters follows once the terminal is restored.
printf 'Ça Ĝi <SK> ~\n' > SHOW.TXT
start_program --extended SHOW
wait_for "Caratteri p.m." || true
send Up Enter
wait_for "( 2÷20 )" || true
send 1 2 Enter
wait_for "Creato File.MID" || true
screen_text | grep -qF "ÇA GI <SK>" || { fail "echo of the extended signs:"; screen_text >&2; }
send q
expect_exit 0
expected='morsemid: 1 character has no Morse code and was left out: "~" ×1'
[ "$(cat "$WORK/stderr")" = "$expected" ] || fail "report after the screens: $(cat "$WORK/stderr")"

finish
