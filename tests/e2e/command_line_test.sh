#!/usr/bin/env bash
# The command-line path in a real terminal: title, speed box, echo, notice,
# and a file byte for byte the same as the batch conversion at that speed.
source "$(dirname "$0")/lib.sh" "$@"

# A lower-case file found from an upper-cased command-line name.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/paris.txt"
start_program paris
wait_for "Caratteri p.m." || true
send Down Enter
wait_for "( 2÷20 )" || true
send 1 2 Enter
wait_for "Creato File.MID" || true
screen=$(screen_text)
[ "$(sed -n 8p <<<"$screen")" = "PARIS PARIS" ] || fail "echo not on row 8: '$(sed -n 8p <<<"$screen")'"
# 28 dots and dashes: 74 + 280 bytes; the screen shows the length less 6.
[ "$(sed -n 10p <<<"$screen")" = " 348" ] || fail "file length not on row 10: '$(sed -n 10p <<<"$screen")'"
[ "$(sed -n 25p <<<"$screen" | tr -s ' ')" = " Creato File.MID" ] || fail "notice not on row 25"
send x
expect_exit 0
[ -f "$DIR/NOTES.MID" ] && fail "unexpected file"
[ -f "$DIR/PARIS.MID" ] || fail "PARIS.MID not written"
ls -a "$DIR" | grep -q '^\..*MID' && fail "temporary file left behind"
cp "$SAMPLES/PARIS.TXT" "$WORK/PARIS.TXT"
(cd "$WORK" && "$MORSEMID" --wpm 12 PARIS >/dev/null)
cmp -s "$DIR/PARIS.MID" "$WORK/PARIS.MID" || fail "screen and batch files differ"

# A refused name: a beep, the title screen, exit 0 and a line on stderr.
new_dir
start_program notes.doc
expect_exit 0
grep -q "must end in .TXT" "$WORK/stderr" || fail "no reason on stderr for a refused name"
[ -z "$(ls "$DIR")" ] || fail "a refused name wrote a file"

# A missing file: the error stop after the speed box, exit 255.
new_dir
start_program nothere
wait_for "Caratteri p.m." || true
send Enter
wait_for "( 10÷100 )" || true
send 5 0 Enter
wait_for "Hit any key to return to system" || true
screen_text | grep -q "File not found" || fail "no 'File not found' on the screen"
send Enter
expect_exit 255
grep -q "File not found" "$WORK/stderr" || fail "error not repeated on stderr"
[ -z "$(ls -A "$DIR")" ] || fail "files left after the error stop: $(ls -A "$DIR")"

# A name with an escape sequence in it: the error stop shows its characters
# as the PC's glyphs, and the message repeated after the screens shows them
# escaped. The window's title stays as it was.
new_dir
name=$'A\e]2;PWNED\aB'
start_program "$name"
wait_for "Caratteri p.m." || true
send Enter
wait_for "( 10÷100 )" || true
send 5 0 Enter
wait_for "Hit any key to return to system" || true
screen_text | grep -qF "File not found while reading A←]2;PWNED•B.TXT" ||
  fail "the name is not shown with the PC's glyphs"
send Enter
expect_exit 255
[ "$(cat "$WORK/stderr")" = 'morsemid: File not found while reading A\e]2;PWNED\x07B.TXT' ] ||
  fail "the repeated message: $(cat -v "$WORK/stderr")"
[ "$(tmux -L "$SOCKET" display -p '#{pane_title}')" != PWNED ] || fail "the name changed the title"

# A terminal type with an escape sequence in it is named escaped.
new_dir
start_program --env $'TERM=x\e]2;PWNED\a'
expect_exit 2
grep -qF 'the terminal type "x\e]2;PWNED\x07" is unknown' "$WORK/stderr" ||
  fail "unknown terminal message: $(cat -v "$WORK/stderr")"
grep -q $'\e' "$WORK/stderr" && fail "an Esc reached standard error"

# Without the terminal library (here one that cannot be loaded, found
# first) the screens are refused as for an unknown terminal, and a batch
# conversion, which never loads it, still runs.
new_dir
mkdir "$DIR/lib" && echo "not a library" > "$DIR/lib/libncursesw.so.6"
start_program --env "LD_LIBRARY_PATH=$DIR/lib"
expect_exit 2
grep -qF 'morsemid: the screens need the ncurses library: ' "$WORK/stderr" ||
  fail "missing library message: $(cat -v "$WORK/stderr")"
grep -qF 'libncursesw.so.6' "$WORK/stderr" || fail "the library is not named: $(cat -v "$WORK/stderr")"
echo E > "$DIR/E.TXT"
(cd "$DIR" && LD_LIBRARY_PATH="$DIR/lib" "$MORSEMID" --wpm 20 E > /dev/null 2> batch.err) ||
  fail "a batch run needed the terminal library: $(cat "$DIR/batch.err")"
[ -s "$DIR/E.MID" ] || fail "the batch run wrote no file"

finish
