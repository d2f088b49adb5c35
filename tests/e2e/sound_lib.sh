# Shared by the tests of --play: the test sound server (tests/e2e/
# sound_server.sh, which ctest starts for them in a folder of the build's;
# a test run by hand without it is skipped with 77, except under CI, where
# it fails), a recorder of its sink's monitor, and the comparison of
# the recorded tones with a file's. Source it after lib.sh.

eval "export $("$HERE/sound_server.sh" env)"
if ! pactl info >/dev/null 2>&1; then
  cannot_run_here "no test sound server; start one with tests/e2e/sound_server.sh start"
fi
for tool in parec python3 multimon-ng; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done
# Only one recording of the shared sink at a time: another test's sound
# would land in this one's.
# A lock left by a test that was killed is given up on after a while.
exec 9>"${PULSE_SERVER#unix:}.lock"
flock -w 120 9 || { echo "FAIL: the test sound server stayed busy" >&2; exit 1; }

RATE=22050  # what multimon-ng reads

# record FILE: records the test sink's monitor into FILE (raw 16-bit mono
# at RATE) from a second before the playing; stop_recording ends it.
record() {
  parec --latency-msec=20 -d morsemid_test.monitor --format=s16le --rate=$RATE --channels=1 \
    --raw >"$1" 9>&- &
  recorder=$!
  sleep 1
}
stop_recording() {
  sleep 0.3
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
}
onsets() { python3 "$HERE/tone_onsets.py" "$1" "$2"; }

# record_marked FILE: records as record does, but in stereo, with the keys
# the test presses marked in it: mark, called as a key is sent, plays a
# short burst on the right channel alone, through a stream opened here
# beforehand, so that it sounds within a few milliseconds. The program
# plays in mono, which the server puts on both channels: the left channel
# is its sound alone. marked_sound FILE then writes that into FILE.sound
# and prints where each mark starts (ms); stop_marked_recording ends it.
record_marked() {
  python3 -c '
import array, math, sys
rate = int(sys.argv[1])
burst = array.array("h")
for i in range(rate * 30 // 1000):
    burst.extend((0, int(8000 * math.sin(2 * math.pi * 2000 * i / rate))))
sys.stdout.buffer.write(burst.tobytes())' $RATE >"$WORK/mark.raw"
  rm -f "$WORK/mark.fifo"
  mkfifo "$WORK/mark.fifo"
  parec --latency-msec=20 -d morsemid_test.monitor --format=s16le --rate=$RATE --channels=2 \
    --raw >"$1" 9>&- &
  recorder=$!
  pacat --latency-msec=5 -d morsemid_test --format=s16le --rate=$RATE --channels=2 --raw \
    <"$WORK/mark.fifo" 9>&- &
  marker=$!
  # The stream stays open between the marks while this holds the pipe.
  sleep 600 >"$WORK/mark.fifo" 9>&- &
  mark_holder=$!
  sleep 1
}
mark() { cat "$WORK/mark.raw" >"$WORK/mark.fifo"; }
stop_marked_recording() {
  sleep 0.3
  kill "$mark_holder"
  wait "$mark_holder" "$marker" 2>/dev/null || true
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
}
marked_sound() { python3 "$HERE/marked_recording.py" "$1" $RATE; }

# keep_sink_running: plays a faint hiss (a few steps of 16 bits, far below
# what tone_onsets.py and the marks count) into the test sink until
# let_sink_idle, so that the sink runs and its monitor sends without a
# break: what reaches it is recorded at once, and a mark times the moment
# it was played. wait_for_recording FILE then waits until FILE holds sound.
keep_sink_running() {
  python3 -c '
import array, random, sys
random.seed(1)
hiss = array.array("h", [random.randint(-4, 4) for _ in range(int(sys.argv[1]))]).tobytes()
try:
    while True:
        sys.stdout.buffer.write(hiss)
except BrokenPipeError:
    pass' $RATE 2>/dev/null |
    pacat --latency-msec=20 -d morsemid_test --format=s16le --rate=$RATE --channels=1 --raw 9>&- &
  hiss_player=$!
}
let_sink_idle() {
  kill "$hiss_player" 2>/dev/null || true
  wait "$hiss_player" 2>/dev/null || true
}
wait_for_recording() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(stat -c %s "$1")" -ge $((RATE * 4 / 5)) ] && return 0
    sleep 0.05
  done
  return 1
}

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

