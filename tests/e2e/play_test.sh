#!/usr/bin/env bash
# --play through a real sound server (tests/e2e/sound_server.sh, which
# ctest starts for it): the recording of its monitor holds the tones at the
# times of the WAV file of the same text, one constant latency later, and
# reads back as the text; Ctrl+C stops the sound at once; with -o the file
# is written beside the playing, and a stopped playing replaces nothing;
# without a server the run says so and ends with 255, and so does a server
# that stops taking sound, where a signal ends the program at once. Without the test
# server the tests are skipped (77), except under CI, where they fail.
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"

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
record_marked cut.raw
start_program --play --wpm 5 --text "$long" -o cut.wav
# A T is echoed as its dash starts sounding, never before: when the third
# shows, the recording holds three tones begun, and a Ctrl+C 0.3 s later
# falls into the third dash (720 ms at 5 WPM), which it cuts short. The
# key is marked in the recording (record_marked in sound_lib.sh).
wait_for "TTT" 20
sleep 0.3
mark
send C-c
expect_exit 130
stop_marked_recording
[ "$(cat cut.wav)" = earlier ] || fail "a stopped --play -o replaced the earlier file"
[ -z "$(ls -A | grep '^\.cut')" ] || fail "a temporary file was left: $(ls -A)"
marked_sound cut.raw >cut.marks
onsets cut.raw.sound $RATE >cut.tones
python3 - cut.marks cut.tones <<'PY' || fail "the sound did not stop within 100 ms of Ctrl+C"
import sys
marks = [float(line) for line in open(sys.argv[1])]
tones = [tuple(map(float, line.split())) for line in open(sys.argv[2])]
start, end = tones[-1]
print("%d tones; the last ended %.0f ms after Ctrl+C" % (len(tones), end - marks[0]))
sys.exit(0 if len(marks) == 1 and len(tones) == 3 and end - marks[0] <= 100 else 1)
PY

echo "== keys that are not commands are ignored in a batch run, not shown among the signs, not left to the shell"
record keys.raw
start_program --play --wpm 10 --text 'EEEEE'
wait_for "E" 20
send x y z Enter
expect_exit 0 20
stop_recording
[ "$(onsets keys.raw $RATE | wc -l)" = 5 ] || fail "typed keys changed the playing"
! screen_text | grep -q xyz || fail "typed keys were echoed among the signs: $(screen_text)"
screen_text | grep -q "EEEEE" || fail "the signs were not echoed: $(screen_text)"
# What the shell would read next: the keys typed while it played are gone.
queued=$(python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' "$(tmux -L "$SOCKET" display -p '#{pane_tty}')")
[ "$queued" = 0 ] || fail "$queued bytes typed while playing were left for the shell"

echo "== no sound server: a plain message, 255"
status=0
PULSE_SERVER=unix:/nonexistent/native "$MORSEMID" --play --wpm 20 --text E 2>none.err || status=$?
[ "$status" = 255 ] || fail "without a server --play ended with $status, not 255"
grep -q "^morsemid: No sound server while connecting to the sound server" none.err \
  || fail "without a server: $(cat none.err)"

echo "== a server that goes away while playing: a plain message, the terminal restored, 255"
sound_dir=${MORSEMID_SOUND_DIR-}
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
MORSEMID_SOUND_DIR=$sound_dir

echo "== a server that stops answering: 255 within three seconds, the earlier file kept; SIGTERM ends it at once"
export MORSEMID_SOUND_DIR="$WORK/frozen-server"
"$HERE/sound_server.sh" start
frozen_server=$("$HERE/sound_server.sh" env)
frozen_pid=$(cat "$MORSEMID_SOUND_DIR/pulse/pid")
for ending in silence SIGTERM SIGINT; do
  echo earlier >frozen.wav
  # Started in the background, a program would ignore SIGINT: the default
  # action is put back first.
  env "$frozen_server" python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$MORSEMID" --play --wpm 5 --text "$long" -o frozen.wav \
    >/dev/null 2>frozen.err &
  player=$!
  sleep 1.5
  kill -STOP "$frozen_pid"
  frozen_at=$(date +%s.%N)
  if [ "$ending" != silence ]; then
    sleep 0.5
    frozen_at=$(date +%s.%N)
    kill -s "$ending" "$player"
  fi
  status=0
  # A player still running after five seconds is killed, and fails the test.
  ( sleep 5; kill -KILL "$player" 2>/dev/null ) &
  watchdog=$!
  wait "$player" || status=$?
  ended_at=$(date +%s.%N)
  kill "$watchdog" 2>/dev/null || true
  kill -CONT "$frozen_pid"
  took=$(python3 -c "print(round($ended_at - $frozen_at, 2))")
  case $ending in
    silence)
      [ "$status" = 255 ] || fail "a frozen server: --play ended with $status, not 255: $(cat frozen.err)"
      [ "$(cat frozen.err)" = "morsemid: Sound server not responding" ] \
        || fail "a frozen server: $(cat frozen.err)"
      python3 -c "import sys; sys.exit(0 if $took < 3 else 1)" || fail "a frozen server was told after $took s"
      ;;
    SIGTERM | SIGINT)
      expected=$([ "$ending" = SIGTERM ] && echo 143 || echo 130)
      [ "$status" = "$expected" ] || fail "$ending while the server is frozen: $status, not $expected"
      python3 -c "import sys; sys.exit(0 if $took < 0.2 else 1)" || fail "$ending ended the program after $took s"
      ;;
  esac
  [ "$(cat frozen.wav)" = earlier ] || fail "a frozen server ($ending): the file was replaced"
  [ -z "$(ls -A | grep '^\.frozen')" ] || fail "a temporary file was left: $(ls -A)"
done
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
