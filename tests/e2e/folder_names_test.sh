#!/usr/bin/env bash
# Names with folders: the naming rules look at the file's own name only,
# the folders are used exactly as typed (blanks, points, letter case) for
# the text and its output, in batch runs, with -o, with --print and on the
# screens; a sibling folder whose name differs only in case is never
# touched, and messages show the folders as typed.
source "$(dirname "$0")/lib.sh" "$@"

# listing DIR: every file under DIR with its bytes' checksum, for telling
# that nothing in it changed.
listing() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0r md5sum); }

new_dir
cd "$DIR"
mkdir "my dir" sub SUB "a.b c"
printf 'E\n' > "my dir/P.TXT"
printf 'E\n' > sub/p.txt
printf 'T\n' > SUB/P.TXT
echo "earlier" > SUB/P.MID
printf 'E\n' > "a.b c/notes.txt"
before_sub=$(listing SUB)

set +e
# A blank in a folder is part of its name, not the name's point.
out=$("$MORSEMID" --wpm 20 "my dir/P" 2>"$WORK/err"); status=$?
[ "$status" = 0 ] || fail "\"my dir/P\" gave $status: $(cat "$WORK/err")"
[ "$out" = "my dir/P.TXT -> my dir/P.MID: 20 WPM, 84 bytes" ] || fail "\"my dir/P\" success line: $out"
[ -f "my dir/P.MID" ] || fail "my dir/P.MID not written"
[ -e my.dir ] && fail "my.dir was made"
# The same name in two arguments is the same name.
rm -f "my dir/P.MID"
"$MORSEMID" --wpm 20 my dir/p >/dev/null 2>"$WORK/err" || fail "my dir/p as two arguments: $(cat "$WORK/err")"
[ -f "my dir/P.MID" ] || fail "my dir/P.MID not written from two arguments"

# sub and SUB side by side: sub/P reads sub/p.txt and writes sub/P.MID.
out=$("$MORSEMID" --wpm 20 sub/P 2>"$WORK/err"); status=$?
[ "$status" = 0 ] || fail "sub/P gave $status: $(cat "$WORK/err")"
[ "$out" = "sub/p.txt -> sub/P.MID: 20 WPM, 84 bytes" ] || fail "sub/P success line: $out"
[ "$(listing SUB)" = "$before_sub" ] || fail "sub/P changed SUB/: $(ls -l SUB)"
out=$("$MORSEMID" --wpm 20 SUB/p 2>"$WORK/err") || fail "SUB/p: $(cat "$WORK/err")"
[ "$out" = "SUB/P.TXT -> SUB/P.MID: 20 WPM, 84 bytes" ] || fail "SUB/p success line: $out"
[ "$(cat sub/p.txt)" = "E" ] || fail "SUB/p touched sub/"
before_sub=$(listing SUB)
# A folder that exists only in another case is not found, and nothing is
# written anywhere.
before_all=$(listing .)
"$MORSEMID" --wpm 20 Sub/P 2>"$WORK/err"; status=$?
[ "$status" = 255 ] || fail "Sub/P gave $status"
# The text is named, not the output in its missing folder.
[ "$(cat "$WORK/err")" = "morsemid: Path not found while reading Sub/P.TXT" ] || fail "Sub/P: $(cat "$WORK/err")"
[ "$(listing .)" = "$before_all" ] || fail "Sub/P changed a file"
# A missing file in a folder spelt in lower case: the folder as typed.
"$MORSEMID" --wpm 20 "$DIR/sub/nope" 2>"$WORK/err"; status=$?
[ "$status" = 255 ] || fail "a missing file gave $status"
[ "$(cat "$WORK/err")" = "morsemid: File not found while reading $DIR/sub/NOPE.TXT" ] ||
  fail "missing file message: $(cat "$WORK/err")"
ls -A sub | grep -q '^\.' && fail "temporary file left in sub: $(ls -A sub)"
[ -e sub/NOPE.MID ] && fail "sub/NOPE.MID left after the error stop"

# Points and blanks in a folder leave the file's own name alone.
out=$("$MORSEMID" --wpm 20 "a.b c/Notes txt" 2>"$WORK/err") || fail "a.b c/Notes txt: $(cat "$WORK/err")"
[ "$out" = "a.b c/notes.txt -> a.b c/NOTES.MID: 20 WPM, 84 bytes" ] || fail "a.b c success line: $out"

# -o: the path exactly as given; the text's folder as typed.
out=$("$MORSEMID" --wpm 20 -o "my dir/Out.mid" sub/p 2>"$WORK/err") || fail "-o: $(cat "$WORK/err")"
[ "$out" = "sub/p.txt -> my dir/Out.mid: 20 WPM, 84 bytes" ] || fail "-o success line: $out"
"$MORSEMID" --wpm 20 -o "MY DIR/Out.mid" sub/p 2>"$WORK/err"; status=$?
[ "$status" = 255 ] || fail "-o into a folder of another case gave $status"
[ -e "MY DIR" ] && fail "-o made MY DIR"
[ "$(listing SUB)" = "$before_sub" ] || fail "-o changed SUB/"

# An audio file beside its text.
if "$MORSEMID" --wpm 20 --format wav "my dir/P" > "$WORK/out" 2>"$WORK/err"; then
  [ "$(cat "$WORK/out" | cut -d: -f1)" = "my dir/P.TXT -> my dir/P.WAV" ] || fail "wav success line: $(cat "$WORK/out")"
  [ -f "my dir/P.WAV" ] || fail "my dir/P.WAV not written"
else
  grep -q "libsndfile" "$WORK/err" || fail "--format wav in my dir: $(cat "$WORK/err")"
fi

# --print reads the text in the folder typed.
[ "$("$MORSEMID" --print sub/p 2>"$WORK/err")" = "." ] || fail "--print sub/p: $(cat "$WORK/err")"
[ "$("$MORSEMID" --print SUB/p 2>"$WORK/err")" = "-" ] || fail "--print SUB/p: $(cat "$WORK/err")"
[ "$("$MORSEMID" --print "my dir/p" 2>"$WORK/err")" = "." ] || fail "--print my dir/p: $(cat "$WORK/err")"
"$MORSEMID" --print Sub/p 2>"$WORK/err"; status=$?
[ "$status" = 255 ] || fail "--print Sub/p gave $status"
grep -qF "while reading Sub/P.TXT" "$WORK/err" || fail "--print Sub/p: $(cat "$WORK/err")"

# Names without a folder keep their results.
printf 'E\n' > NOTES.TXT
printf 'E\n' > MY.NOTES.TXT
printf 'E\n' > 'DIR.1\NOTES.TXT'
out=$("$MORSEMID" --wpm 20 "NOTES TXT") || fail "NOTES TXT"
[ "$out" = "NOTES.TXT -> NOTES.MID: 20 WPM, 84 bytes" ] || fail "NOTES TXT: $out"
out=$("$MORSEMID" --wpm 20 "MY NOTES.TXT") || fail "MY NOTES.TXT"
[ "$out" = "MY.NOTES.TXT -> MY.MID: 20 WPM, 84 bytes" ] || fail "MY NOTES.TXT: $out"
out=$("$MORSEMID" --wpm 20 'dir.1\notes.txt') || fail 'DIR.1\NOTES.TXT'
[ "$out" = 'DIR.1\\NOTES.TXT -> DIR.MID: 20 WPM, 84 bytes' ] || fail "DIR.1\\NOTES.TXT: $out"
set -e

# The screens: the name typed on the command line keeps its folder too.
start_program "my dir/p"
wait_for "Caratteri p.m." || true
send Down Enter
wait_for "( 2÷20 )" || true
send 1 2 Enter
wait_for "Creato File.MID" || true
send x
expect_exit 0
"$MORSEMID" --wpm 12 -o "$WORK/expected.mid" "my dir/p" >/dev/null
cmp -s "my dir/P.MID" "$WORK/expected.mid" || fail "the screens did not write my dir/P.MID at 12 WPM"
[ "$(listing SUB)" = "$before_sub" ] || fail "the screens changed SUB/"
ls -A "my dir" | grep -q '^\.' && fail "temporary file left in my dir: $(ls -A "my dir")"

cd /
finish
