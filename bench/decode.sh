#!/usr/bin/env bash
# Reading Morse back, side by side with multimon-ng (-a MORSE_CW) on the
# same recordings:
#  1. speed: 60 random five-character groups at 20 WPM (four minutes), 700 Hz,
#     16 kHz WAV, decoded on one core (taskset -c 0): morsemid --decode
#     against multimon-ng on the same samples (raw 16-bit, as it reads
#     them), the best of ROUNDS each;
#  2. the error curve: the same groups with receiver noise from +15 to
#     -3 dB SNR in 500 Hz (--snr, white noise through a 500 Hz filter; flat
#     across the band with --bandwidth 3000), the share of characters
#     wrong (their edit distance over the text's length) for each decoder.
# Usage: bench/decode.sh [path/to/morsemid]   (default build/morsemid); ROUNDS (5)
set -euo pipefail
binary=$(readlink -f "${1:-build/morsemid}")
rounds=${ROUNDS:-5}
for tool in multimon-ng python3 taskset; do
  command -v "$tool" >/dev/null || { echo "bench/decode.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$binary" --groups --count 60 --seed 7 --wpm 20 -o GROUPS.WAV --key GROUPS.KEY --tone 700 >/dev/null
tr '\n' ' ' <GROUPS.KEY | sed 's/ *$//' >GROUPS.TXT

now() { echo "${EPOCHREALTIME/./}"; }
# The best of the rounds, in microseconds, of a command.
best() {
  local fastest=""
  for _ in $(seq "$rounds"); do
    local start end
    start=$(now)
    "$@" >/dev/null 2>&1 || true
    end=$(now)
    local took=$((end - start))
    if [ -z "$fastest" ] || [ "$took" -lt "$fastest" ]; then fastest=$took; fi
  done
  echo "$fastest"
}

# multimon-ng reads raw 16-bit samples at 22 050 Hz: the WAV's data resampled
# by the program itself is not its job, so the same groups are written at
# that rate for it.
raw_of() { # WAV RAW: the samples of a 22 050 Hz 16-bit WAV without its header
  python3 - "$1" "$2" <<'PY'
import sys, wave
w = wave.open(sys.argv[1]); open(sys.argv[2], "wb").write(w.readframes(w.getnframes()))
PY
}
"$binary" --groups --count 60 --seed 7 --wpm 20 --rate 22050 --tone 700 -o PEER.WAV >/dev/null
raw_of PEER.WAV PEER.RAW
seconds=$(python3 -c "import wave; w=wave.open('GROUPS.WAV'); print(f'{w.getnframes()/w.getframerate():.1f}')")
ours=$(best taskset -c 0 "$binary" --decode GROUPS.WAV)
peer=$(best taskset -c 0 multimon-ng -q -c -a MORSE_CW -t raw PEER.RAW)
per_minute=$(python3 -c "print(f'{$ours / 1000 / ($seconds / 60):.0f}')")
echo "speed: ${seconds} s of audio on one core: morsemid --decode $((ours / 1000)) ms (${per_minute} ms a minute of audio), multimon-ng $((peer / 1000)) ms (the best of $rounds)"

errors() { # EXPECTED GOT: the share of characters wrong, in per cent
  python3 - "$1" "$2" <<'PY'
import sys
a = " ".join(open(sys.argv[1]).read().split())
b = " ".join(open(sys.argv[2], errors="replace").read().split())
row = list(range(len(b) + 1))
for i in range(1, len(a) + 1):
    prev, row[0] = row[0], i
    for j in range(1, len(b) + 1):
        cur = row[j]
        row[j] = min(row[j] + 1, row[j - 1] + 1, prev + (a[i - 1] != b[j - 1]))
        prev = cur
print(f"{100 * row[len(b)] / max(1, len(a)):.1f}")
PY
}

echo
echo "characters wrong, in per cent (60 groups at 20 WPM):"
printf '%-8s %-10s %10s %12s\n' "SNR dB" "noise" "morsemid" "multimon-ng"
for snr in 15 10 5 3 0 -3; do
  for width in 500 3000; do
    noise=$([ "$width" = 500 ] && echo "500 Hz" || echo "flat")
    "$binary" --groups --count 60 --seed 7 --wpm 20 --rate 22050 --tone 700 --snr "$snr" \
      --bandwidth "$width" -o NOISY.WAV >/dev/null
    "$binary" --decode NOISY.WAV >OURS.TXT 2>/dev/null || true
    raw_of NOISY.WAV NOISY.RAW
    multimon-ng -q -c -a MORSE_CW -t raw NOISY.RAW >PEER.TXT 2>/dev/null || true
    printf '%-8s %-10s %10s %12s\n' "$snr" "$noise" "$(errors GROUPS.TXT OURS.TXT)" "$(errors GROUPS.TXT PEER.TXT)"
  done
done
