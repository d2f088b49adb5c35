#!/usr/bin/env bash
# --play on the screens, through the test sound server (see sound_lib.sh):
# the echo and the line at the foot follow the sound; Space pauses within
# 100 ms (the recording shows the silence, and nothing of the text is lost
# or played twice) and resumes; R plays the text again from its start;
# Left goes back a word; both drop the sound still queued, even where the
# server queues a whole second; Esc stops the sound at once and ends with
# 0. How soon the sound stops is measured in the recording, from a mark
# played into it as the key is pressed (record_marked in sound_lib.sh).
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"
printf 'PARIS PARIS PARIS\n' >PARIS.TXT
"$MORSEMID" --wpm 20 -o paris.wav paris >/dev/null
onsets paris.wav 16000 >file.tones
tones=$(wc -l <file.tones)

# play_screen KEY...: the screens with --play on PARIS.TXT at 20 WPM.
play_screen() {
  start_program --play "$@" paris
  wait_for "Caratteri p.m." || return 0
  # Nothing is saved: the speed box says the file is played.
  screen_text | grep -qF "│ Il file scelto verrà riprodotto                     │" \
    || fail "the speed box of --play: $(screen_text | sed -n 2p)"
  send Down Enter
  wait_for "( 2÷20 )" || return 0
  send 2 0 Enter
}

# After the playing the screen waits for a key; keys typed while it plays
# are ignored, so one is typed until the program ends (within SECONDS, 10).
end_with_a_key() {
  local i
  for ((i = 0; i < ${1:-10} * 5; i++)); do
    [ -s "$WORK/status" ] && break
    send Enter
    sleep 0.2
  done
  expect_exit 0
}

echo "== the foot of the screen: the speed, the time heard and the whole"
record shown.raw
play_screen
wait_for "20 WPM  0:00 / 0:09   Spazio: pausa" 10
wait_for "PARIS PARIS PARIS" 20
wait_for "20 WPM  0:09 / 0:09" 5
end_with_a_key
stop_recording
compare_tones paris.wav shown.raw "$tones"

echo "== Space pauses within 100 ms and resumes where it stopped"
record_marked paused.raw
play_screen
# The second word's A is echoed as its first tone (the 19th) starts:
# 0.15 s later its dash sounds, which Space cuts.
wait_for "PARIS PA" 20
sleep 0.15
mark
send Space
wait_for "IN PAUSA  Spazio: riprendi" 5
pid=$(program_pid)
cpu_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 1.5
cpu_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
[ "$((cpu_after - cpu_before))" -le 2 ] || fail "paused, the program used $((cpu_after - cpu_before)) ticks of CPU"
send Space
wait_for "0:09 / 0:09" 20
end_with_a_key
stop_marked_recording
marked_sound paused.raw >paused.marks
onsets paused.raw.sound $RATE >paused.tones
python3 - paused.marks file.tones paused.tones <<'PY' || fail "the pause is not as it should be"
import sys
marks = [float(l) for l in open(sys.argv[1])]
file = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
played = [tuple(map(float, l.split())) for l in open(sys.argv[3])]
gaps = [(played[i + 1][0] - played[i][1], i) for i in range(len(played) - 1)]
silence, before = max(gaps)
# A pause within a tone cuts it in two: one tone more, no other change.
ok = len(marks) == 1 and len(played) in (len(file), len(file) + 1) and silence > 1200
# Space was pressed as its mark sounded: the sound stops within 100 ms of
# it (before it, when the key fell between two tones).
stopped = played[before][1] - marks[0]
print("%d tones for %d, a silence of %.0f ms beginning %.0f ms after Space"
      % (len(played), len(file), silence, stopped))
ok = ok and stopped <= 100 and played[before + 1][0] > marks[0] + 100
# Past the pause the tones keep the file's times, one offset later.
after = played[before + 1:]
tail = file[len(file) - len(after):]
shifts = [p[0] - f[0] for p, f in zip(after[1:], tail[1:])]
ok = ok and max(shifts) - min(shifts) <= 2
sys.exit(0 if ok else 1)
PY

echo "== R plays the text again from its start"
record replay.raw
play_screen
wait_for "PARIS PA" 20
send r
wait_for "0:09 / 0:09" 30
screen_text | grep -q "^PARIS PARIS PARIS" || fail "after R the echo did not start afresh"
end_with_a_key
stop_recording
onsets replay.raw $RATE >replay.tones
python3 - file.tones replay.tones <<'PY' || fail "R did not play the text again from its start"
import sys
file = [tuple(map(float, l.split())) for l in open(sys.argv[1])]
played = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
# As for Left below, within 150 ms: the times themselves are checked above.
tail = played[-len(file):]
shifts = [p[0] - f[0] for p, f in zip(tail, file)]
print("%d tones, the last %d at the file's times within %.2f ms" % (len(played), len(file), max(shifts) - min(shifts)))
sys.exit(0 if len(played) > len(file) + 14 and max(shifts) - min(shifts) <= 150 else 1)
PY

echo "== Left goes back to the word before the one heard"
record back.raw
play_screen
wait_for "PARIS PARIS PA" 20
send Left
wait_for "0:09 / 0:09" 30
end_with_a_key
stop_recording
onsets back.raw $RATE >back.tones
python3 - file.tones back.tones <<'PY' || fail "Left did not go back one word"
import sys
file = [tuple(map(float, l.split())) for l in open(sys.argv[1])]
played = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
# Heard into the third word's A: back to the second word, whose 14 tones
# and the third's come after what was heard, in the file's order and
# spacing (within 150 ms here: on a loaded machine the restarted stream
# may run dry for a moment, 66 ms once; a word is 3 s, so another word
# would be far outside it; the times themselves are checked above).
tail = played[-28:]
shifts = [p[0] - f[0] for p, f in zip(tail, file[14:])]
print("%d tones, the last 28 at the file's times within %.2f ms" % (len(played), max(shifts) - min(shifts)))
sys.exit(0 if len(file) + 14 <= len(played) <= len(file) + 20 and max(shifts) - min(shifts) <= 150 else 1)
PY

# queued_after KEY FIRST: with a server that queues a second of sound
# (PULSE_LATENCY_MSEC), KEY (r or Left) pressed into the second word's A
# (the third's, for Left) drops what is queued: the sound of before stops
# within 100 ms of the key, where the sound played again from tone FIRST of
# the text (0 for R, the second word's 14 for Left) has not begun before.
queued_after() {
  local key=$1 first=$2 heard="PARIS PA"
  [ "$key" = Left ] && heard="PARIS PARIS PA"
  record_marked "queued.$key.raw"
  start_program --env PULSE_LATENCY_MSEC=1000 --play paris
  wait_for "Caratteri p.m." || return 0
  send Down Enter
  wait_for "( 2÷20 )" || return 0
  send 2 0 Enter
  wait_for "$heard" 20
  mark
  send "$key"
  end_with_a_key 20
  stop_marked_recording
  marked_sound "queued.$key.raw" >queued.marks
  onsets "queued.$key.raw.sound" $RATE >queued.tones
  python3 - queued.marks file.tones queued.tones "$first" <<'PY' || fail "$key left the queued sound playing"
import statistics, sys
marks = [float(l) for l in open(sys.argv[1])]
file = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
played = [tuple(map(float, l.split())) for l in open(sys.argv[3])]
first = int(sys.argv[4])
if len(marks) != 1 or len(played) < len(file) - first:
    print("%d marks, %d tones" % (len(marks), len(played)))
    sys.exit(1)
# The sound played again is the text's from tone `first`, one offset
# later: where its first tone begins in the recording.
again = played[-(len(file) - first):]
offset = statistics.median(p[0] - f[0] for p, f in zip(again, file[first:]))
begins = offset + file[first][0]
# The sound of before ends where its last tone does, or where the sound
# played again begins, if that follows it without a gap.
ends = max(min(t[1], begins) for t in played if t[0] < begins - 1)
print("the sound of before ends %.0f ms after the key, the sound again begins %.0f ms after it"
      % (ends - marks[0], begins - marks[0]))
sys.exit(0 if ends - marks[0] <= 100 else 1)
PY
}

echo "== R and Left drop the sound still queued"
queued_after r 0
queued_after Left 14

echo "== Esc stops the sound at once and ends with 0"
printf 'TTTTTTTTTT\n' >TEE.TXT
record_marked esc.raw
start_program --play tee
wait_for "Caratteri p.m." || true
send Down Enter
wait_for "( 2÷20 )" || true
send 5 Enter
# 0.3 s after the third T is echoed (as its dash starts): in that dash.
wait_for "TTT" 20
sleep 0.3
mark
send Escape
expect_exit 0
expect_screen_restored
stop_marked_recording
marked_sound esc.raw >esc.marks
onsets esc.raw.sound $RATE >esc.tones
python3 - esc.marks esc.tones <<'PY' || fail "Esc did not stop the sound within 100 ms"
import sys
marks = [float(l) for l in open(sys.argv[1])]
tones = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
start, end = tones[-1]
print("%d tones; the last ended %.0f ms after Esc" % (len(tones), end - marks[0]))
sys.exit(0 if len(marks) == 1 and len(tones) == 3 and end - marks[0] <= 100 else 1)
PY

finish
