#!/usr/bin/env bash
# Batch runs: no screen, one line on success, clear messages and exit
# statuses on failure, nothing left behind.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
cp "$SAMPLES/QSO.TXT" .

out=$("$MORSEMID" --wpm 12 qso)
[ "$?" = 0 ] || fail "batch conversion failed"
grep -q "QSO.MID" <<<"$out" || fail "success line does not name the output: $out"
[ -f QSO.MID ] || fail "QSO.MID missing"

set +e
"$MORSEMID" --wpm 61 QSO 2>err; status=$?
[ "$status" = 2 ] || fail "--wpm 61 gave $status"
grep -q "2 to 60" err || fail "--wpm 61 does not name the range"
"$MORSEMID" --cpm 9 QSO 2>err; status=$?
[ "$status" = 2 ] || fail "--cpm 9 gave $status"
grep -q "10 to 300" err || fail "--cpm 9 does not name the range"
"$MORSEMID" --wpm 5 QSO.DOC 2>err; status=$?
[ "$status" = 2 ] || fail "a refused name gave $status"
"$MORSEMID" --wpm 5 MISSING 2>err; status=$?
[ "$status" = 255 ] || fail "a missing file gave $status"
grep -q "File not found" err || fail "missing file message: $(cat err)"
"$MORSEMID" QSO </dev/null >out 2>err; status=$?
[ "$status" = 2 ] || fail "no terminal gave $status"
grep -q -- "--wpm" err || fail "no terminal message does not suggest --wpm"

# A disk that fills up: the error stop, and the earlier file untouched.
cp QSO.MID before.mid
head -c 30000 /dev/zero | tr '\0' '.' > BIG.TXT
cp QSO.MID BIG.MID
(ulimit -f 100; "$MORSEMID" --wpm 5 BIG 2>err); status=$?
[ "$status" = 255 ] || fail "a full disk gave $status"
grep -q "Disk full" err || fail "full disk message: $(cat err)"
cmp -s BIG.MID before.mid || fail "the earlier BIG.MID was changed"
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"
set -e

"$MORSEMID" --help | grep -q "Usage" || fail "--help"
"$MORSEMID" --version | grep -q "morsemid" || fail "--version"

# A signal in the middle of a conversion: strace delivers it at the third
# write into the output file, 64 KiB in. The run ends with 128 + its number,
# the temporary file is removed and the earlier file is as it was. (Under
# strace the leak checker cannot run; it is not what is tested here.)
head -c 32000 /dev/zero | tr '\0' 'E' > HUGE.TXT
echo "earlier file" > HUGE.MID
if strace -o /dev/null true 2>/dev/null; then
  for sig in USR1 ALRM PIPE TERM; do
    set +e
    ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=write \
      -e inject=write:signal="$sig":when=3 "$MORSEMID" --wpm 5 HUGE 2>err
    status=$?
    set -e
    [ "$status" = $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig in a conversion gave $status"
    [ "$(cat HUGE.MID)" = "earlier file" ] || fail "SIG$sig in a conversion changed HUGE.MID"
    ls -A | grep -q '^\.' && fail "SIG$sig in a conversion left $(ls -A | grep '^\.')"
  done
elif [ "${CI:-}" = true ]; then
  fail "strace cannot trace here"
else
  echo "strace cannot trace here: the signals in a conversion are left to the unit tests"
fi

# Writes to standard output that fail: reported on standard error with
# exit status 1, the file still complete.
set +e
for args in --help --version; do
  "$MORSEMID" $args >/dev/full 2>err; status=$?
  [ "$status" = 1 ] || fail "$args into /dev/full gave $status"
  grep -q "write error on standard output: No space left on device" err ||
    fail "$args into /dev/full: $(cat err)"
done
rm -f QSO.MID
"$MORSEMID" --wpm 12 QSO >/dev/full 2>err; status=$?
[ "$status" = 1 ] || fail "a batch run into /dev/full gave $status"
grep -q "write error on standard output" err || fail "batch into /dev/full: $(cat err)"
"$MORSEMID" --wpm 12 QSO >/dev/null 2>&1 && cp QSO.MID QSO.expected
"$MORSEMID" --wpm 12 QSO >/dev/full 2>/dev/null
cmp -s QSO.MID QSO.expected || fail "the file of a batch run into /dev/full is not complete"
# A reader that has gone before the text is written (the pipe's reading
# end is closed before the program starts): a write error, not a silent
# kill.
perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
  "$MORSEMID" --help 2>err
status=$?
[ "$status" = 1 ] || fail "--help into a closed pipe gave $status"
grep -q "Broken pipe" err || fail "--help into a closed pipe: $(cat err)"
# Standard error full: nowhere to say so, the status tells.
"$MORSEMID" --wpm 99 QSO 2>/dev/full; status=$?
[ "$status" = 2 ] || fail "an error into a full standard error gave $status"
"$MORSEMID" --wpm nine QSO 2>/dev/full; status=$?
[ "$status" = 2 ] || fail "a usage error into a full standard error gave $status"
set -e

# Control characters in a name never reach the terminal raw: every line
# that names the file shows them escaped.
esc=$'\e' bel=$'\a'
name="A${esc}]2;PWNED${bel}B"
shown='A\e]2;PWNED\x07B'
set +e
"$MORSEMID" --wpm 12 "$name" >out 2>err; status=$?
[ "$status" = 255 ] || fail "a missing name with escapes gave $status"
[ "$(cat err)" = "morsemid: File not found while reading $shown.TXT" ] || fail "File not found line: $(cat -v err)"
printf 'E E\n' > "$name.TXT"
"$MORSEMID" --wpm 12 "$name" >out 2>err; status=$?
[ "$status" = 0 ] || fail "a name with escapes gave $status"
[ "$(cat out)" = "$shown.TXT -> $shown.MID: 12 WPM, 94 bytes" ] || fail "success line: $(cat -v out)"
"$MORSEMID" --wpm 12 "$name.DOC" 2>err
grep -qF "morsemid: $shown.DOC: not converted" err || fail "refused name line: $(cat -v err)"
"$MORSEMID" --wpm "1${esc}[2J" QSO 2>err
grep -qF 'not '\''1\e[2J'\' err || fail "usage error line: $(cat -v err)"
set -e
grep -q "$esc" out err && fail "an Esc reached standard output or standard error"
rm -f "$name.TXT" "$name.MID"

# A batch run has no terminal to lose: whatever its standard input is (a
# file, a pipe, /dev/null, or closed), the audio conversion runs to its end.
printf 'CQ CQ DE MORSEMID 73\n' > LOST.TXT
set +e
for input in file pipe null closed; do
  rm -f LOST.OGG
  case $input in
    file) "$MORSEMID" --wpm 20 --format ogg LOST <LOST.TXT >out 2>err ;;
    pipe) echo keys | "$MORSEMID" --wpm 20 --format ogg LOST >out 2>err ;;
    null) "$MORSEMID" --wpm 20 --format ogg LOST </dev/null >out 2>err ;;
    closed) "$MORSEMID" --wpm 20 --format ogg LOST <&- >out 2>err ;;
  esac
  status=$?
  [ "$status" = 0 ] || fail "standard input $input: status $status: $(cat err)"
  [ -s LOST.OGG ] || fail "standard input $input: no LOST.OGG"
done
set -e
cd /
finish
