#!/usr/bin/env bash
# --play starts the sound when asked: with the sink running, the first
# tone reaches the sound server's monitor within 100 ms of the program's
# start, at any speed (the silence a file opens with is not played), and
# the tones that follow keep the file's times. Measured on the recording of
# the monitor, from a mark played into its other channel as the program is
# started (record_marked and mark in sound_lib.sh).
source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"
new_dir
cd "$DIR"

keep_sink_running
trap 'let_sink_idle; cleanup' EXIT

# start_delay NAME ARGS...: plays with ARGS, marked as it starts; prints how
# long after the mark its first tone began (ms).
start_delay() {
  local name=$1
  shift
  record_marked "$name.raw"
  wait_for_recording "$name.raw" || fail "the monitor sent nothing while the sink ran"
  mark
  "$MORSEMID" --play "$@" >/dev/null 2>"$name.err" || fail "--play $* ended with $?: $(cat "$name.err")"
  stop_marked_recording
  marked_sound "$name.raw" >"$name.marks"
  onsets "$name.raw.sound" $RATE >"$name.tones"
  python3 - "$name.marks" "$name.tones" <<'PY'
import sys
marks = [float(line) for line in open(sys.argv[1])]
tones = [float(line.split()[0]) for line in open(sys.argv[2])]
print("%.1f" % (tones[0] - marks[0]) if len(marks) == 1 and tones else "none")
PY
}

# The opening silence of a file lasts a letter gap: 720 ms at 5 WPM, 180 ms
# at 20; played, the first sign is heard at once all the same. Each speed
# is played three times, and the middle delay judged: one run slowed down
# by a loaded machine does not decide.
for speed in 5 20; do
  delays=()
  for run in 1 2 3; do delays+=("$(start_delay "e$speed-$run" --wpm "$speed" --text EE)"); done
  echo "--wpm $speed: the first tone ${delays[*]} ms after the start"
  printf '%s\n' "${delays[@]}" | grep -qx none && fail "--wpm $speed: a run without its mark or its tones"
  middle=$(printf '%s\n' "${delays[@]}" | sort -n | sed -n 2p)
  awk -v d="$middle" 'BEGIN { exit !(d >= -20 && d <= 100) }' ||
    fail "--wpm $speed: the first tone came $middle ms after the start (at most 100)"
done

# The signs after the first keep their places: the two tones of EE one
# element and a letter gap apart, as in the file.
"$MORSEMID" --wpm 20 --text EE --format wav --rate $RATE -o ee.wav >/dev/null
onsets ee.wav $RATE >file.tones
paste file.tones e20-1.tones | awk '
  NR == 1 { shift = $3 - $1 }
  { d = $3 - $1 - shift; if (d < 0) d = -d; if (d > worst) worst = d }
  END { exit !(NR == 2 && worst <= 2) }' || fail "the played tones are not the file's: $(cat file.tones e20-1.tones)"

let_sink_idle
finish
