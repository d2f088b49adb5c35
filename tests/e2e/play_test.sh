#!/usr/bin/env bash
# --play through a real sound server (tests/e2e/sound_server.sh, which
# .ci/run starts): the recording of its monitor holds the tones at the
# times of the WAV file of the same text, one constant latency later, and
# reads back as the text; Ctrl+C stops the sound at once; with -o the file
# is written beside the playing, and a stopped playing replaces nothing;
# without a server the run says so and ends with 255. Without the test
# server the tests are skipped (77), except under CI, where they fail.
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)

eval "export $("$HERE/sound_server.sh" env)"
if ! pactl info >/dev/null 2>&1; then
  if [ "${CI:-}" = true ]; then
    echo "FAIL: no test sound server (tests/e2e/sound_server.sh start)" >&2
    exit 1
  fi
  echo "SKIP: no test sound server; start one with tests/e2e/sound_server.sh start" >&2
  exit 77
fi
for tool in parec python3 multimon-ng; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done
# Only one recording of the shared sink at a time: another test's sound
# would land in this one's.
exec 9>"${PULSE_SERVER#unix:}.lock"
flock 9

RATE=22050  # what multimon-ng reads
new_dir
cd "$DIR"

# record FILE: records the test sink's monitor into FILE (raw 16-bit mono
# at RATE) from a second before the playing; stop_recording ends it.
record() {
  parec --latency-msec=20 -d morsemid_test.monitor --format=s16le --rate=$RATE --channels=1 \
    --raw >"$1" &
  recorder=$!
  sleep 1
}
stop_recording() {
  sleep 0.3
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
}
onsets() { python3 "$HERE/tone_onsets.py" "$1" "$2"; }

# The tones of the recording against the file's: as many, each starting
# one constant latency later (within 2 ms) and as long (within 2 ms). The
# recording starts with the first sound the sink has (an idle sink's
# monitor sends nothing), so the latency itself is not known here.
compare_tones() {
  local file=$1 recording=$2 expected=$3
  onsets "$file" 16000 >file.tones
  onsets "$recording" $RATE >played.tones
  local count
  count=$(wc -l <played.tones)
  [ "$(wc -l <file.tones)" = "$expected" ] || fail "the file holds $(wc -l <file.tones) tones, not $expected"
  [ "$count" = "$expected" ] || fail "the recording holds $count tones, not $expected"
  paste file.tones played.tones | awk '
    NR == 1 { latency = $3 - $1 }
    { shift = $3 - $1 - latency; if (shift < 0) shift = -shift; if (shift > worst) worst = shift
      longer = ($4 - $3) - ($2 - $1); if (longer < 0) longer = -longer; if (longer > worst_length) worst_length = longer }
    END { printf "offset %.1f ms, onsets within %.2f ms, lengths within %.2f ms\n", latency, worst, worst_length
          exit (worst <= 2 && worst_length <= 2) ? 0 : 1 }' \
    || fail "the tones are not at the file's times plus one latency"
}

echo "== --play --wpm 20 --text 'PARIS PARIS': the file's tones, one latency later"
"$MORSEMID" --wpm 20 --text 'PARIS PARIS' -o paris.wav >/dev/null
record paris.raw
"$MORSEMID" --play --wpm 20 --text 'PARIS PARIS' >play.out 2>play.err || fail "--play ended with $?"
stop_recording
compare_tones paris.wav paris.raw 28
decoded=$(multimon-ng -q -a MORSE_CW -t raw paris.raw 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//')
[ "$decoded" = "PARIS PARIS" ] || fail "multimon-ng read '$decoded' in the recording"
[ ! -s play.out ] || fail "without a terminal --play echoed: $(cat play.out)"

echo "== every timing option and --tone, --rate, --rise: the same tones as the file"
options=(--wpm 25 --farnsworth 12 --word-space 3 --tone 600 --rise 3)
"$MORSEMID" "${options[@]}" --text 'CQ DE' -o cq.wav >/dev/null
record cq.raw
"$MORSEMID" --play "${options[@]}" --rate 16000 --text 'CQ DE' 2>play.err || fail "--play ended with $?"
stop_recording
compare_tones cq.wav cq.raw 12

echo "== a text file and the standard input play too"
printf 'EE\n' >EE.TXT
record file.raw
"$MORSEMID" --play --wpm 30 ee || fail "--play NAME ended with $?"
printf 'EE' | "$MORSEMID" --play --wpm 30 - || fail "--play - ended with $?"
stop_recording
[ "$(onsets file.raw $RATE | wc -l)" = 4 ] || fail "a file and the standard input: $(onsets file.raw $RATE | wc -l) tones, not 4"

echo "== with -o: the file is written as without --play, and played"
record both.raw
"$MORSEMID" --play --wpm 20 --text 'PARIS PARIS' -o both.wav >both.out 2>both.err \
  || fail "--play -o ended with $?: $(cat both.err)"
stop_recording
cmp -s both.wav paris.wav || fail "the file written beside the playing differs from the one without"
grep -q 'both.wav: WAV' both.out || fail "no summary line: $(cat both.out)"
compare_tones paris.wav both.raw 28

echo "== on a terminal: the echo follows the sound; Ctrl+C stops it at once, 130"
long="TTTTTTTTTTTTTTTTTTTT"
echo earlier >cut.wav
record cut.raw
start_program --play --wpm 5 --text "$long" -o cut.wav
# A T is echoed as its dash starts sounding, never before: when the third
# shows, the recording holds three tones begun, and a Ctrl+C 0.3 s later
# falls into the third dash (720 ms at 5 WPM), which it cuts short.
wait_for "TTT" 20
date +%s.%N >seen.time
sleep 0.3
date +%s.%N >interrupt.time
send C-c
expect_exit 130
stop_recording
[ "$(cat cut.wav)" = earlier ] || fail "a stopped --play -o replaced the earlier file"
[ -z "$(ls -A | grep '^\.cut')" ] || fail "a temporary file was left: $(ls -A)"
onsets cut.raw $RATE >cut.tones
python3 - seen.time interrupt.time cut.tones <<'PY' || fail "the sound did not stop within 100 ms of Ctrl+C"
import sys
seen = float(open(sys.argv[1]).read())
interrupt = float(open(sys.argv[2]).read())
tones = [tuple(map(float, line.split())) for line in open(sys.argv[3])]
start, end = tones[-1]
# The third dash began before its echo was seen (at most the echo's 50 ms
# and a poll of the screen, 50 ms, earlier): it may last until Ctrl+C, 100
# ms more for the echo and the poll, and the 100 ms the stop may take.
allowed = (interrupt - seen) * 1000 + 100 + 100
print("%d tones; the last lasted %.0f ms, %.0f allowed" % (len(tones), end - start, allowed))
sys.exit(0 if len(tones) == 3 and end - start <= allowed else 1)
PY

echo "== keys that are not commands are ignored in a batch run"
record keys.raw
start_program --play --wpm 30 --text 'EEE'
send x y z
expect_exit 0 20
stop_recording
[ "$(onsets keys.raw $RATE | wc -l)" = 3 ] || fail "typed keys changed the playing"

echo "== no sound server: a plain message, 255"
status=0
PULSE_SERVER=unix:/nonexistent/native "$MORSEMID" --play --wpm 20 --text E 2>none.err || status=$?
[ "$status" = 255 ] || fail "without a server --play ended with $status, not 255"
grep -q "^morsemid: No sound server while connecting to the sound server" none.err \
  || fail "without a server: $(cat none.err)"

echo "== a server that goes away while playing: a plain message, the terminal restored, 255"
export MORSEMID_SOUND_DIR="$WORK/lost-server"
"$HERE/sound_server.sh" start
lost_server=$("$HERE/sound_server.sh" env)
start_program --env "$lost_server" --play --wpm 5 --text "$long"
wait_for "T" 20
kill "$(cat "$MORSEMID_SOUND_DIR/pulse/pid")"
expect_exit 255 10
grep -q "^morsemid: Sound server lost while playing" "$WORK/stderr" \
  || fail "a server gone: $(cat "$WORK/stderr")"
"$HERE/sound_server.sh" stop
unset MORSEMID_SOUND_DIR

echo "== the usage errors of --play"
for args in "--print" "--format wav" ; do
  status=0
  # shellcheck disable=SC2086
  "$MORSEMID" --play --wpm 20 $args --text E >/dev/null 2>usage.err || status=$?
  [ "$status" = 2 ] || fail "--play $args ended with $status, not 2"
done

finish
