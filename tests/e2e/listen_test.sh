#!/usr/bin/env bash
# --listen against the tests' own sound server (tests/e2e/sound_server.sh,
# which ctest starts for it): the program decodes, from the null sink's
# monitor, what --play plays into the sink, showing it as it comes; Esc
# ends it with 0, Ctrl+C and other signals with 128 + the signal, the
# terminal restored; the source is the one --source names, else
# PULSE_SOURCE's, else the server's default; a source the server does not
# have, no server and a server that stops answering are error stops (255),
# and a signal ends the program at once even then.
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"

text="CQ CQ DE IW0ABC TEST"
echo "== --listen --source the sink's monitor: --play of the same text, as it comes; Esc ends it with 0"
start_program --listen --source morsemid_test.monitor
sleep 1
"$MORSEMID" --play --wpm 20 --text "$text" || fail "--play ended with $?"
# The text shows while the program still listens: within a few seconds of
# the last sign, before any key.
wait_for "$text" 10
[ "$(wait_exit 1)" = "still running" ] || fail "--listen ended by itself"
send Escape
expect_exit 0 5
[ "$(screen_text | sed -n 1p)" = "$text" ] || fail "the screen: $(screen_text | sed -n 1,3p)"
[ ! -s "$WORK/stderr" ] || fail "standard error: $(cat "$WORK/stderr")"

echo "== Ctrl+C ends it with 130, the text so far kept"
start_program --listen --source morsemid_test.monitor --tone 700
sleep 1
"$MORSEMID" --play --wpm 25 --tone 700 --text "PARIS" || fail "--play ended with $?"
wait_for PARIS 10
send C-c
expect_exit 130 5

echo "== without --source: PULSE_SOURCE's source, else the server's default"
# A second sink whose monitor is the default source hears nothing of the
# test sink.
other=$(pactl load-module module-null-sink sink_name=morsemid_other)
default_source=$(pactl get-default-source)
pactl set-default-source morsemid_other.monitor
listen_to() {
  # listen_to OUTPUT ARGS...: listens without a terminal while "MORSE CODE"
  # plays into the test sink, then ends with SIGTERM (143).
  local output=$1
  shift
  "$MORSEMID" --listen "$@" </dev/null >"$output" 2>listen.err &
  local listener=$!
  sleep 1
  "$MORSEMID" --play --wpm 20 --text "MORSE CODE" || fail "--play ended with $?"
  sleep 3
  kill -TERM "$listener" 2>/dev/null || true
  local status=0
  wait "$listener" || status=$?
  [ "$status" = 143 ] || fail "--listen $* ended with $status on SIGTERM, not 143: $(cat listen.err)"
}
listen_to default.out
PULSE_SOURCE=morsemid_test.monitor listen_to pulse_source.out
PULSE_SOURCE=morsemid_other.monitor listen_to named.out --source morsemid_test.monitor
pactl set-default-source "$default_source"
pactl unload-module "$other"
[ "$(cat default.out)" = "" ] || fail "the default source (another sink's monitor) heard: $(cat default.out)"
[ "$(cat pulse_source.out)" = "MORSE CODE" ] || fail "PULSE_SOURCE's source heard: '$(cat pulse_source.out)'"
[ "$(cat named.out)" = "MORSE CODE" ] || fail "--source over PULSE_SOURCE heard: '$(cat named.out)'"

echo "== a source the server does not have, and no server: 255"
status=0
"$MORSEMID" --listen --source no_such_source </dev/null >/dev/null 2>nosuch.err || status=$?
[ "$status" = 255 ] || fail "--source no_such_source: $status, not 255"
[ "$(cat nosuch.err)" = "morsemid: No such sound source while recording from no_such_source" ] \
  || fail "--source no_such_source: $(cat nosuch.err)"
status=0
PULSE_SERVER=unix:$WORK/no-server "$MORSEMID" --listen </dev/null >/dev/null 2>noserver.err || status=$?
[ "$status" = 255 ] || fail "no server: $status, not 255"
grep -q "^morsemid: No sound server while connecting to the sound server" noserver.err \
  || fail "no server: $(cat noserver.err)"

echo "== a server that stops answering: 255 within six seconds; SIGTERM and SIGINT end it at once"
sound_dir=$MORSEMID_SOUND_DIR
export MORSEMID_SOUND_DIR="$WORK/frozen-server"
"$HERE/sound_server.sh" start
frozen_server=$("$HERE/sound_server.sh" env)
frozen_pid=$(cat "$MORSEMID_SOUND_DIR/pulse/pid")
for ending in silence SIGTERM SIGINT; do
  # Started in the background, a program would ignore SIGINT: the default
  # action is put back first.
  env "$frozen_server" python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$MORSEMID" --listen --source morsemid_test.monitor \
    </dev/null >/dev/null 2>frozen.err &
  listener=$!
  sleep 1.5
  kill -STOP "$frozen_pid"
  frozen_at=$(date +%s.%N)
  if [ "$ending" != silence ]; then
    sleep 0.5
    frozen_at=$(date +%s.%N)
    kill -s "$ending" "$listener"
  fi
  status=0
  ( sleep 8; kill -KILL "$listener" 2>/dev/null ) &
  watchdog=$!
  wait "$listener" || status=$?
  ended_at=$(date +%s.%N)
  kill "$watchdog" 2>/dev/null || true
  kill -CONT "$frozen_pid"
  took=$(python3 -c "print(round($ended_at - $frozen_at, 2))")
  case $ending in
    silence)
      [ "$status" = 255 ] || fail "a frozen server: --listen ended with $status, not 255: $(cat frozen.err)"
      [ "$(cat frozen.err)" = "morsemid: Sound server not responding" ] || fail "a frozen server: $(cat frozen.err)"
      python3 -c "import sys; sys.exit(0 if $took < 6 else 1)" || fail "a frozen server was told after $took s"
      ;;
    SIGTERM | SIGINT)
      expected=$([ "$ending" = SIGTERM ] && echo 143 || echo 130)
      [ "$status" = "$expected" ] || fail "$ending while the server is frozen: $status, not $expected"
      python3 -c "import sys; sys.exit(0 if $took < 0.2 else 1)" || fail "$ending ended the program after $took s"
      ;;
  esac
done
"$HERE/sound_server.sh" stop
export MORSEMID_SOUND_DIR=$sound_dir

finish
