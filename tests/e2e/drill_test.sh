#!/usr/bin/env bash
# --drill through the test sound server (see sound_lib.sh): ten E answered
# right end two words per minute faster than they started, each answer
# listed with its time; each answer's time, as the history keeps it, is
# the time from the sign's end to the key in the recording of the server's
# monitor, within 10 ms (the key is marked in the recording as it is sent);
# a wrong answer shows the right sign and plays it again; Esc ends the
# drill with its summary; refused without a terminal.
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"

# wait_tones FILE CHANNELS N: waits (5 s at most) until the recording FILE
# (CHANNELS 1 or 2, the program's sound on the first) holds N tones: a
# key sent before its sign has sounded would answer a sign not yet heard.
wait_tones() {
  local i
  for ((i = 0; i < 100; i++)); do
    python3 - "$@" <<'PY' && return 0
import array, sys
path, channels, wanted = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
samples = array.array("h")
samples.frombytes(data[: len(data) // (2 * channels) * (2 * channels)])
tones, quiet, loud = 0, 0, False
for sample in samples[0::channels]:
    if abs(sample) > 3000:
        tones += not loud
        loud, quiet = True, 0
    else:
        quiet += 1
        loud = loud and quiet < 110  # 5 ms at 22 050 Hz
sys.exit(0 if tones >= wanted else 1)
PY
    sleep 0.05
  done
  fail "the recording never held $3 tones"
}

echo "== ten right answers: faster at the end, each timed as heard"
# The waits after each sign has sounded, in seconds.
waits=(0.2 0.35 0.25 0.5 0.3 0.45 0.22 0.6 0.33 0.4)
record_marked drill.raw
start_program --env XDG_DATA_HOME="$DIR/data" --drill --chars E --wpm 20 --count 10
for i in $(seq 1 10); do
  wait_for "Segno $i di 10" 10 || break
  wait_tones drill.raw 2 "$i"
  sleep "${waits[$((i - 1))]}"
  mark
  send e
done
wait_for "RISULTATO DELL'ESERCIZIO" 10 || true
shown=$(screen_text)
stop_marked_recording
grep -qF "Precisione: 100 % (10 segni giusti su 10)" <<<"$shown" || fail "not all ten right: $shown"
grep -qF "Velocità: da 20 WPM a 22 WPM" <<<"$shown" || fail "the drill did not end faster: $shown"
[ "$(grep -oE 'E  [0-9]\.[0-9]{2} s' <<<"$shown" | wc -l)" = 10 ] || fail "not each answer's time: $shown"
send Enter
expect_exit 0
expect_screen_restored
history="$DIR/data/morsemid/history.tsv"
line=$(sed -n 2p "$history")
grep -qE $'\t--chars\t20 WPM to 22 WPM\t100\t\tdrill\t0\t10\tE:10/10\tE:[0-9,]+$' <<<"$line" ||
  fail "history line: $(cat -A "$history")"
tr ',' '\n' <<<"${line##*E:}" >reported.times
marked_sound drill.raw >drill.marks
onsets drill.raw.sound $RATE >drill.tones
python3 - drill.marks drill.tones reported.times <<'PY' || fail "the answers' times are not the times heard"
import sys
marks = [float(l) for l in open(sys.argv[1])]
tones = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
reported = [int(l) for l in open(sys.argv[3])]
if not (len(marks) == len(tones) == len(reported) == 10):
    print("%d marks, %d tones, %d times" % (len(marks), len(tones), len(reported)))
    sys.exit(1)
worst = 0
for mark, (start, end), time in zip(marks, tones, reported):
    heard = mark - end
    worst = max(worst, abs(heard - time))
    print("key %.1f ms after the sign's end, reported %d ms" % (heard, time))
print("within %.1f ms" % worst)
sys.exit(0 if worst <= 10 else 1)
PY

echo "== a wrong answer shows the right sign and plays it again"
record wrong.raw
start_program --env XDG_DATA_HOME="$DIR/data" --drill --chars E --wpm 20 --count 1
wait_for "Segno 1 di 1" 10 || true
wait_tones wrong.raw 1 1
send t
wait_for "Sbagliato: era E, non T. Riascoltalo e scrivilo." 5 || true
wait_tones wrong.raw 1 2
send e
wait_for "Precisione: 0 % (0 segni giusti su 1)" 5 || true
shown=$(screen_text)
grep -qF "Segni sbagliati più spesso: E 1" <<<"$shown" || fail "the miss is not in the summary: $shown"
send Enter
expect_exit 0
stop_recording
[ "$(onsets wrong.raw $RATE | wc -l)" = 2 ] || fail "the missed sign was not played again: $(onsets wrong.raw $RATE)"

echo "== Esc ends the drill with its summary; every sign without --chars"
start_program --env XDG_DATA_HOME="$DIR/data" --drill --wpm 30 --seed 7
wait_for "Segno 1 di 50   30 WPM" 10 || true
send Escape
wait_for "Precisione: 0 % (0 segni giusti su 0)" 5 || true
send Enter
expect_exit 0
# A drill left before its first answer has nothing for the history.
[ "$(wc -l <"$history")" = 3 ] || fail "history: $(cat "$history")"

echo "== in English"
start_program --env XDG_DATA_HOME="$DIR/data" --env LC_ALL= --env LANGUAGE= --env LANG=en_US.UTF-8 --drill --chars E --wpm 20 --count 1
wait_for "Sign 1 of 1" 10 || true
send Escape
wait_for "DRILL RESULT" 5 || true
send Enter
expect_exit 0

echo "== refused without a terminal"
"$MORSEMID" --drill --chars E --wpm 20 </dev/null >out.txt 2>err.txt && fail "a drill without a terminal ran"
grep -qF -- "--drill needs a terminal" err.txt || fail "no message: $(cat err.txt)"

finish
