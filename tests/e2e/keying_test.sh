#!/usr/bin/env bash
# Live keying (--input-device): key events, as an input device gives them
# (the kernel's input event records, here written into a pipe as the key
# moves), are decoded as they come and sound a sidetone through the tests'
# own sound server (tests/e2e/sound_server.sh), at most 30 ms behind the
# key: each key press is marked in the recording of the sink's monitor
# (record_marked in sound_lib.sh) and the sidetone's tones measured
# against the marks. A paddle keys through the iambic keyer. The terminal
# keys only where it reports key releases: tmux does not, and is refused.
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"

# key_events FIFO MARKS PATTERN...: writes key events into FIFO as a key
# would move: each PATTERN is "CODE:UNITS:=_=..." ('=' down, '_' up, one
# character a unit of UNITS ms); with MARKS "marks", a mark is played into
# the recording at each press. The pipe is closed HOLD seconds (2) after
# the last move.
key_events() {
  python3 - "$@" <<'PY'
import os, struct, sys, time
fifo, marks = sys.argv[1], sys.argv[2] == "marks"
out = open(fifo, "wb", buffering=0)
mark = open(os.environ["WORK"] + "/mark.raw", "rb").read() if marks else b""
marker = open(os.environ["WORK"] + "/mark.fifo", "wb", buffering=0) if marks else None
EV_KEY, EV_SYN = 1, 0
def record(kind, code, value):
    now = time.time()
    return struct.pack("llHHi", int(now), int(now % 1 * 1e6), kind, code, value)
start = time.monotonic()
at = 0.5
for pattern in sys.argv[3:]:
    code, unit, keys = pattern.split(":")
    code, unit = int(code), float(unit) / 1000
    down = False
    for c in keys + "_":
        now = c == "="
        if now != down:
            while time.monotonic() - start < at:
                time.sleep(0.0005)
            out.write(record(EV_KEY, code, 1 if now else 0) + record(EV_SYN, 0, 0))
            if now and marker:
                marker.write(mark)
            down = now
        at += unit
time.sleep(float(os.environ.get("HOLD", "2")))
PY
}
export WORK

paris="=_===_===_=___=_===___=_===_=___=_=___=_=_="
echo "== a straight key through a pipe of input events: PARIS decoded; the sidetone within 30 ms of each press"
mkfifo keys.fifo
record_marked straight.raw
"$MORSEMID" --input-device keys.fifo </dev/null >straight.out 2>straight.err &
keyer=$!
sleep 1
key_events keys.fifo marks "29:60:$paris"
status=0
wait "$keyer" || status=$?
stop_marked_recording
[ "$status" = 0 ] || fail "the keying ended with $status at the end of its events: $(cat straight.err)"
[ "$(cat straight.out)" = PARIS ] || fail "the straight key read '$(cat straight.out)', not PARIS"
[ ! -s straight.err ] || fail "standard error: $(cat straight.err)"
marked_sound straight.raw >straight.marks
onsets straight.raw.sound $RATE >straight.tones
[ "$(wc -l <straight.marks)" = 14 ] || fail "$(wc -l <straight.marks) marks, not the 14 presses"
[ "$(wc -l <straight.tones)" = 14 ] || fail "the sidetone sounded $(wc -l <straight.tones) tones, not 14"
python3 - straight.marks straight.tones <<'PY' || fail "the sidetone lags the key by more than 30 ms"
import sys
marks = [float(line) for line in open(sys.argv[1])]
tones = [float(line.split()[0]) for line in open(sys.argv[2])]
lags = [min((t - m for t in tones if t >= m - 5), default=1e9) for m in marks]
print("sidetone lag: %.1f to %.1f ms" % (min(lags), max(lags)))
sys.exit(0 if max(lags) <= 30 else 1)
PY

echo "== another key code: only the one --key-code names keys"
rm -f keys.fifo
mkfifo keys.fifo
"$MORSEMID" --input-device keys.fifo --key-code 57 </dev/null >space.out 2>space.err &
keyer=$!
sleep 0.5
key_events keys.fifo none "29:60:$paris" "57:60:===_===_===___===_===_="
wait "$keyer" || fail "--key-code 57 ended with $?: $(cat space.err)"
[ "$(cat space.out)" = "OG" ] || fail "--key-code 57 read '$(cat space.out)', not OG"

echo "== a paddle: Left Ctrl held keys dots, Right Ctrl dashes, at --wpm through the iambic keyer"
rm -f keys.fifo
mkfifo keys.fifo
"$MORSEMID" --input-device keys.fifo --paddle --wpm 20 --score --json </dev/null >paddle.out 2>paddle.err &
keyer=$!
sleep 0.5
# S: the dit lever held into the third dot; O: the dah lever into the
# third dash, pressed three units after the S ended; S again.
key_events keys.fifo none "29:60:=====___" "97:60:=========_____" "29:60:=====___"
wait "$keyer" || fail "--paddle ended with $?: $(cat paddle.err)"
python3 - paddle.out <<'PY' || fail "the paddle's report: $(cat paddle.out)"
import json, sys
report = json.load(open(sys.argv[1]))
assert report["text"] == "SOS", report["text"]
# The keyer keys to the sample: exactly 20 WPM, dashes three dots long.
assert abs(report["character_wpm"] - 20) < 0.5, report["character_wpm"]
assert abs(report["dash_dot_ratio"] - 3) < 0.05, report["dash_dot_ratio"]
PY

echo "== Esc on the terminal ends the keying with 0, Ctrl+C with 130"
for ending in Escape C-c; do
  rm -f keys.fifo
  mkfifo keys.fifo
  start_program --input-device keys.fifo
  sleep 0.5
  # The pipe is held open long after: the keying ends by the key alone.
  HOLD=8 key_events keys.fifo none "29:60:===_===_===" &
  writer=$!
  wait_for "O" 10
  send "$ending"
  expect_exit "$([ "$ending" = Escape ] && echo 0 || echo 130)" 5
  wait "$writer" 2>/dev/null || true
done

echo "== the terminal as a key: tmux reports no key releases, and is refused"
start_program --input-device terminal
expect_exit 2 5
grep -q "^morsemid: this terminal does not report key releases (the kitty keyboard protocol)" "$WORK/stderr" \
  || fail "the terminal's refusal: $(cat "$WORK/stderr")"

echo "== a terminal without modem lines is no serial port: 255, said"
start_program --input-device /dev/tty
expect_exit 255 5
grep -qF "morsemid: Not a key's device while opening /dev/tty (a terminal without CTS and DSR lines)" "$WORK/stderr" \
  || fail "--input-device /dev/tty: $(cat "$WORK/stderr")"

echo "== without a sound server the keying goes on, silent, with a warning"
rm -f keys.fifo
mkfifo keys.fifo
PULSE_SERVER=unix:$WORK/no-server "$MORSEMID" --input-device keys.fifo </dev/null >silent.out 2>silent.err &
keyer=$!
sleep 0.5
key_events keys.fifo none "29:60:$paris"
wait "$keyer" || fail "without a server the keying ended with $?: $(cat silent.err)"
[ "$(cat silent.out)" = PARIS ] || fail "without a server the key read '$(cat silent.out)'"
grep -q "^morsemid: warning: no sidetone: No sound server" silent.err || fail "no warning: $(cat silent.err)"

echo "== what is not a key's device: 255, said"
echo "0.1 down" >keys.events
for device in no-such-device keys.events /dev/null; do
  status=0
  "$MORSEMID" --input-device "$device" </dev/null >/dev/null 2>device.err || status=$?
  [ "$status" = 255 ] || fail "--input-device $device: $status, not 255"
  case $device in
    no-such-device) expected="morsemid: File not found while opening no-such-device" ;;
    *) expected="morsemid: Not a key's device while opening $device" ;;
  esac
  grep -qF "$expected" device.err || fail "--input-device $device: $(cat device.err)"
done

finish
