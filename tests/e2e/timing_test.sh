#!/usr/bin/env bash
# Faster speeds, Farnsworth spacing, extra word space and --print, as a user
# runs them: in a batch run, on the screens, and their usage errors.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
printf 'paris paris\n' > PARIS.TXT

# --print: the code on standard output, nothing else, no file written.
out=$("$MORSEMID" --print paris) || fail "--print failed"
[ "$out" = ".--. .- .-. .. ... / .--. .- .-. .. ..." ] || fail "--print gave '$out'"
out=$("$MORSEMID" --print --wpm 60 --farnsworth 5 --word-space 40 paris) || fail "--print with spacing failed"
[ "$out" = ".--. .- .-. .. ... / .--. .- .-. .. ..." ] || fail "--print with spacing gave '$out'"
[ "$(ls)" = "PARIS.TXT" ] || fail "--print left files: $(ls)"
# Control characters in the text never reach the terminal.
printf 'E\033]0;owned\007T\033[2J\n' > CTRL.TXT
"$MORSEMID" --print ctrl > printed 2> told || fail "--print of control characters failed"
LC_ALL=C grep -q '[^-. /]' <(tr -d '\n' < printed) && fail "--print let through: $(od -c printed)"
grep -q "have no Morse code" told || fail "--print did not tell what it left out: $(cat told)"
LC_ALL=C grep -q $'[\x01-\x1f]' told && fail "the left-out line let through: $(od -c told)"
[ "$(cat printed)" = ". ----- --- .-- -. . -.. - ..--- .---" ] || fail "--print of control characters gave '$(cat printed)'"
rm CTRL.TXT printed told
# A write that fails, into a pipe nobody reads any more or onto a full disk,
# is said once and ends with 1.
head -c 30000 /dev/zero | tr '\0' '0' > ZEROS.TXT
set +e
"$MORSEMID" --print zeros 2>err | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "--print into a closed pipe gave $status"
[ "$(cat err)" = "morsemid: write error on standard output" ] ||
  fail "--print into a closed pipe said: $(cat err)"
"$MORSEMID" --print zeros >/dev/full 2>err
status=$?
[ "$status" = 1 ] || fail "--print onto a full disk gave $status"
[ "$(grep -c . err)" = 1 ] || fail "a full disk is said more than once: $(cat err)"
grep -q "write error on standard output" err || fail "full disk message: $(cat err)"
set -e
rm ZEROS.TXT err

# A batch run at a speed past the speed box, and with the spacing options.
"$MORSEMID" --wpm 40 paris >out || fail "--wpm 40 failed"
grep -q "40 WPM" out || fail "--wpm 40 success line: $(cat out)"
[ "$(dd if=PARIS.MID bs=1 skip=55 count=10 2>/dev/null)" = " [40 WPM] " ] || fail "--wpm 40 label"
"$MORSEMID" --cpm 300 paris >out || fail "--cpm 300 failed"
[ "$(dd if=PARIS.MID bs=1 skip=55 count=10 2>/dev/null)" = " [60 WPM] " ] || fail "--cpm 300 label"
"$MORSEMID" --wpm 25 --farnsworth 15 --word-space 4 paris >out || fail "Farnsworth run failed"
grep -q "25 WPM, Farnsworth 15, word space +4" out || fail "Farnsworth success line: $(cat out)"
label=" [25 WPM, Farnsworth 15, word space +4] "
[ "$(dd if=PARIS.MID bs=1 skip=55 count=${#label} 2>/dev/null)" = "$label" ] || fail "Farnsworth label"
"$MORSEMID" --wpm 25 --farnsworth 15 --format wav paris >out || fail "Farnsworth WAV failed"
grep -q "25 WPM, Farnsworth 15, " out || fail "Farnsworth WAV success line: $(cat out)"
[ -s PARIS.WAV ] || fail "no PARIS.WAV"
rm -f PARIS.WAV
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"

# Usage errors: exit 2, a message naming the limit, no file touched.
cp PARIS.MID before.mid
set +e
check_refused() {
  local says=$1
  shift
  "$MORSEMID" "$@" >out 2>err
  local status=$?
  [ "$status" = 2 ] || fail "$* gave $status"
  grep -qF -- "$says" err || fail "$*: message '$(cat err)' lacks '$says'"
  [ -s out ] && fail "$*: wrote to standard output: $(cat out)"
  cmp -s PARIS.MID before.mid || fail "$*: PARIS.MID changed"
}
check_refused "must not be above" --wpm 20 --farnsworth 21 paris
check_refused "must not be above" --cpm 60 --farnsworth 13 paris
check_refused "2 to 60" --farnsworth 1 paris
check_refused "the speed box goes up to 20" --farnsworth 25 paris
check_refused "2 to 60" --wpm 61 paris
check_refused "10 to 300" --cpm 301 paris
check_refused "0 to 40" --word-space 41 paris
check_refused "0 to 40" --word-space -1 --print paris
check_refused "2 to 60" --print --wpm 0 paris
check_refused "--print needs the name" --print
check_refused "takes no value" --print=yes paris
check_refused "--print writes no file" --print -o OUT.WAV paris
set -e

# On the screens: the options apply at the speed chosen in the speed box.
start_program --farnsworth 10 --word-space 2 PARIS
wait_for "Caratteri p.m." || true
send Up Enter
wait_for "( 2÷20 )" || true
send 1 5 Enter
wait_for "Creato File.MID" || true
send q
expect_exit 0
label=" [15 WPM, Farnsworth 10, word space +2] "
[ "$(dd if="$DIR/PARIS.MID" bs=1 skip=55 count=${#label} 2>/dev/null)" = "$label" ] ||
  fail "screen label '$(dd if="$DIR/PARIS.MID" bs=1 skip=55 count=${#label} 2>/dev/null)'"

cd /
finish
