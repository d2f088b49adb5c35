#!/usr/bin/env bash
# --play on the screens, through the test sound server (see sound_lib.sh):
# the echo and the line at the foot follow the sound; Space pauses within
# 100 ms (the recording shows the silence, and nothing of the text is lost
# or played twice) and resumes; R plays the text again from its start;
# Left goes back a word; Esc stops the sound at once and ends with 0.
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
  send Down Enter
  wait_for "( 2÷20 )" || return 0
  send 2 0 Enter
}

# After the playing the screen waits for a key; keys typed while it plays
# are ignored, so one is typed until the program ends.
end_with_a_key() {
  local i
  for ((i = 0; i < 50; i++)); do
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
record paused.raw
play_screen
# The second word's A is echoed as its first tone (the 19th) starts.
wait_for "PARIS PA" 20
date +%s.%N >seen.time
sleep 0.3
date +%s.%N >pause.time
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
stop_recording
onsets paused.raw $RATE >paused.tones
python3 - seen.time pause.time file.tones paused.tones <<'PY' || fail "the pause is not as it should be"
import sys
seen, pause = (float(open(p).read()) for p in sys.argv[1:3])
file = [tuple(map(float, l.split())) for l in open(sys.argv[3])]
played = [tuple(map(float, l.split())) for l in open(sys.argv[4])]
gaps = [(played[i + 1][0] - played[i][1], i) for i in range(len(played) - 1)]
silence, before = max(gaps)
# A pause within a tone cuts it in two: one tone more, no other change.
split = len(played) == len(file) + 1
ok = len(played) in (len(file), len(file) + 1) and silence > 1200
# The pause came 0.3 s after the echo of the 19th tone was seen (which at
# most 100 ms after it began): the sound stops within 100 ms of it.
allowed = (pause - seen) * 1000 + 100 + 100
stopped = played[before][1] - played[18][0]
print("%d tones for %d, a silence of %.0f ms, stopped %.0f ms after the 19th tone began (%.0f allowed)"
      % (len(played), len(file), silence, stopped, allowed))
ok = ok and 0 <= stopped <= allowed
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

echo "== Esc stops the sound at once and ends with 0"
printf 'TTTTTTTTTT\n' >TEE.TXT
record esc.raw
start_program --play tee
wait_for "Caratteri p.m." || true
send Down Enter
wait_for "( 2÷20 )" || true
send 5 Enter
wait_for "TTT" 20
date +%s.%N >seen.time
sleep 0.3
date +%s.%N >esc.time
send Escape
expect_exit 0
expect_screen_restored
stop_recording
onsets esc.raw $RATE >esc.tones
python3 - seen.time esc.time esc.tones <<'PY' || fail "Esc did not stop the sound within 100 ms"
import sys
seen, esc = (float(open(p).read()) for p in sys.argv[1:3])
tones = [tuple(map(float, l.split())) for l in open(sys.argv[3])]
start, end = tones[-1]
allowed = (esc - seen) * 1000 + 100 + 100
print("%d tones; the last lasted %.0f ms, %.0f allowed" % (len(tones), end - start, allowed))
sys.exit(0 if len(tones) == 3 and end - start <= allowed else 1)
PY

finish
