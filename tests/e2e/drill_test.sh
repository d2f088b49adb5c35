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

echo "== ten right answers: faster at the end, each timed as heard"
# The waits after each sign shows on the screen, in seconds: the sign (a
# letter gap and a dot at 20 WPM, 240 ms) has sounded well before the key.
waits=(0.45 0.62 0.5 0.8 0.55 0.7 0.48 0.9 0.58 0.66)
record_marked drill.raw
start_program --env XDG_DATA_HOME="$DIR/data" --drill --chars E --wpm 20 --count 10
for i in $(seq 1 10); do
  wait_for "Segno $i di 10" 10 || break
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
sleep 0.5
send t
wait_for "Sbagliato: era E, non T. Riascoltalo e scrivilo." 5 || true
sleep 0.6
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
