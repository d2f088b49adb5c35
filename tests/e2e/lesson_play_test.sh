#!/usr/bin/env bash
# A generated lesson played without the screens: every lesson kind sounds
# through the sound server (read back from its monitor by multimon-ng),
# each group shown on the standard output once it has sounded and not
# before, then the whole key; with --hide nothing until the end.
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"

decoded() { multimon-ng -q -a MORSE_CW -t raw "$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ *//; s/ *$//'; }

# The tones in the first BYTES bytes of a recording.
tones_in() {
  head -c "$2" "$1" >prefix.raw
  onsets prefix.raw $RATE | wc -l
}

# How many tones each group sounds: its dots and dashes as --print gives them.
tones_of() { "$MORSEMID" --print --text "$1" | tr -cd '.-' | wc -c; }

# Each group's echo against the recording: when it arrived every tone of
# the groups up to it had sounded (allowing the monitor's own lag of up to
# 150 ms) and no tone of the next had begun.
check_echo_after_sound() {
  local recording=$1 groups=$2 lag=$((RATE * 2 * 150 / 1000)) sounded=0 k=0 group bytes text
  read -ra words <<<"$groups"
  while IFS=$'\t' read -r bytes text; do
    [ "$k" -lt "${#words[@]}" ] || break
    group=${words[$k]}
    text=${text%%\\n*}  # the key follows the last group in one piece
    [ "${text# }" = "$group" ] || fail "the echo's piece $k is '$text', not the group '$group'"
    sounded=$((sounded + $(tones_of "$group")))
    local heard started
    heard=$(tones_in "$recording" $((bytes + lag)))
    started=$(tones_in "$recording" "$bytes")
    [ "$heard" -ge "$sounded" ] || fail "$group was shown after $heard tones, before its $sounded had sounded"
    [ "$started" -le "$sounded" ] || fail "$group was shown after $started tones, once the next group had begun (${sounded})"
    k=$((k + 1))
  done <echo.times
  [ "$k" = "${#words[@]}" ] || fail "$k of ${#words[@]} groups were echoed one at a time: $(cat echo.times)"
}

echo "== --koch 5 --play --wpm 20 --count 5 --seed 3: each group shown once it has sounded, then the key"
record koch.raw
python3 "$HERE/echo_times.py" koch.raw echo.times -- \
  "$MORSEMID" --koch 5 --play --wpm 20 --count 5 --seed 3 2>koch.err || fail "the lesson ended with $?"
stop_recording
[ ! -s koch.err ] || fail "the lesson wrote on the standard error: $(cat koch.err)"
out=$(cut -f2 echo.times | tr -d '\n' | sed 's/\\n/\n/g')
groups=$(sed -n 1p <<<"$out")
[ "$(wc -w <<<"$groups")" = 5 ] || fail "five groups were not echoed: $out"
[ "$(sed -n '2,$p' <<<"$out" | tr '\n' ' ' | sed 's/ $//')" = "$groups" ] ||
  fail "the key after the groups is not theirs: $out"
[ "$(decoded koch.raw)" = "$groups" ] || fail "multimon-ng read '$(decoded koch.raw)' for '$groups'"
check_echo_after_sound koch.raw "$groups"
# The same seed gives the lesson's own groups, as written to a key file.
"$MORSEMID" --koch 5 --wpm 20 --count 5 --seed 3 -o koch.mid >/dev/null
[ "$(tr '\n' ' ' <koch.key.txt | sed 's/ $//')" = "$groups" ] || fail "the groups played are not the lesson's: $(cat koch.key.txt)"

echo "== --hide: nothing until the lesson has been heard, then the key"
record hidden.raw
python3 "$HERE/echo_times.py" hidden.raw echo.times -- \
  "$MORSEMID" --koch 5 --play --hide --wpm 30 --count 3 --seed 3 2>hidden.err || fail "--hide ended with $?"
stop_recording
[ "$(wc -l <echo.times)" -ge 1 ] || fail "--hide showed nothing at all"
first=$(head -1 echo.times | cut -f1)
all=$(onsets hidden.raw $RATE | wc -l)
[ "$(tones_in hidden.raw $((first + RATE * 2 * 150 / 1000)))" = "$all" ] ||
  fail "--hide showed something before the lesson's $all tones had sounded: $(cat echo.times)"
key=$(cut -f2 echo.times | tr -d '\n' | sed 's/\\n/ /g; s/ $//')
[ "$(wc -w <<<"$key")" = 3 ] || fail "--hide: the key is not three groups: $key"
[ "$(decoded hidden.raw)" = "$key" ] || fail "--hide: multimon-ng read '$(decoded hidden.raw)' for '$key'"

echo "== every lesson kind plays, with the spacing and tone options"
printf 'alpha\nbravo\ncharlie\n' >words.txt
while IFS='|' read -r what options; do
  read -ra args <<<"$options"
  record kind.raw
  "$MORSEMID" --play --wpm 25 --count 3 --seed 7 "${args[@]}" >kind.out 2>kind.err || fail "$what ended with $?: $(cat kind.err)"
  stop_recording
  echoed=$(sed -n 1p kind.out)
  [ "$(wc -w <<<"$echoed")" = 3 ] || fail "$what: three groups were not echoed: $(cat kind.out)"
  [ "$(sed -n '2,$p' kind.out | tr '\n' ' ' | sed 's/ $//')" = "$echoed" ] || fail "$what: the key is not the groups: $(cat kind.out)"
  # Farnsworth's longer gaps between signs read as gaps between words.
  [ "$(decoded kind.raw | tr -d ' ')" = "$(tr -d ' ' <<<"$echoed")" ] ||
    fail "$what: multimon-ng read '$(decoded kind.raw)' for '$echoed'"
done <<'CASES'
code groups|--groups --chars ABC --group-size 3 --farnsworth 15
callsigns|--calls --tone 700 --rise 4
common words|--words --word-space 2
a word list|--word-list words.txt --rate 16000
CASES

echo "== --hide is for a lesson played without the screens"
for args in "--koch 2 --hide --wpm 20 -o x.mid" "--hide --play --wpm 20 --text CQ" "--koch 2 --hide --copy --wpm 20"; do
  set +e
  # shellcheck disable=SC2086
  "$MORSEMID" $args >hide.out 2>hide.err </dev/null; status=$?
  set -e
  [ "$status" = 2 ] || fail "$args gave $status"
  grep -qF "morsemid: --hide" hide.err || fail "$args: $(cat hide.err)"
done

echo "== --play --key without -o: a key that is the word list is refused, by any of its names"
new_dir
cd "$DIR"
printf 'ALPHA\nBRAVO\nCHARLIE\n' >list.txt
cp list.txt list.orig
ln -s list.txt list.link
for key in list.txt ./list.txt "$PWD/list.txt" list.link; do
  status=0
  "$MORSEMID" --word-list list.txt --count 3 --wpm 40 --play --key "$key" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" = 2 ] || fail "--play --key $key over the word list gave $status"
  [ "$(cat "$WORK/err")" = "morsemid: --word-list list.txt and --key $key are the same file: nothing was written" ] ||
    fail "--play --key $key over the word list said: $(cat "$WORK/err")"
  cmp -s list.txt list.orig || fail "--play --key $key replaced the word list"
  [ -L list.link ] || fail "--play --key $key replaced the link"
  [ "$(ls -A | tr '\n' ' ')" = "list.link list.orig list.txt " ] || fail "--play --key $key left $(ls -A)"
done
# The screens, which ask for the speed first, refuse it as well.
start_program --play --word-list list.txt --count 3 --key list.txt
wait_for "Word per min." || true
send Down Enter
wait_for "( 2÷20 )" || true
send 2 0 Enter
expect_exit 2
grep -qF "morsemid: --word-list list.txt and --key list.txt are the same file: nothing was written" "$WORK/stderr" ||
  fail "the screens' --play --key over the word list said: $(cat "$WORK/stderr")"
cmp -s list.txt list.orig || fail "the screens' --play --key replaced the word list"
[ "$(ls -A | tr '\n' ' ')" = "list.link list.orig list.txt " ] || fail "the screens' --play --key left $(ls -A)"

finish
