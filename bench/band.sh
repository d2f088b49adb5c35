#!/usr/bin/env bash
# What the band's conditions cost on top of the plain encode, side by side
# in one run, for a 4 000-byte English text at 20 WPM, 740 Hz, 16 kHz
# (33:48.54 of audio), on every core (the default --jobs):
#  1. each format plain and with every condition at once (--snr 10 --qsb 0.3
#     --qrm 2 --qrn 0.2 --chirp 50): the time of each and their ratio, and
#     the peak memory with the conditions;
#  2. the WAV file with each condition alone, against the plain WAV: what
#     each stage costs.
# Usage: bench/band.sh [path/to/morsemid]   (default build/morsemid); ROUNDS (3)
set -euo pipefail
binary=$(readlink -f "${1:-build/morsemid}")
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench=$(dirname "$(readlink -f "$0")")
cd "$work"
source "$bench/lib.sh"
english_text ENGLISH.TXT 4000

# The best of the rounds, in microseconds, of a conversion of ENGLISH.TXT.
best() {
  local output=$1
  shift
  local fastest=0
  for ((i = 0; i < rounds; i++)); do
    rm -f "$output"
    local t0 t1
    t0=$(now)
    "$binary" --wpm 20 -o "$output" "$@" english >/dev/null
    t1=$(now)
    if [ "$fastest" -eq 0 ] || [ $((t1 - t0)) -lt "$fastest" ]; then fastest=$((t1 - t0)); fi
  done
  echo "$fastest"
}

all=(--snr 10 --qsb 0.3 --qrm 2 --qrn 0.2 --chirp 50 --seed 1)
echo "every condition: ${all[*]}"
for format in wav flac ogg opus mp3; do
  plain=$(best "plain.$format")
  band=$(best "band.$format" "${all[@]}")
  peak="-"
  if [ -x /usr/bin/time ]; then
    peak=$(/usr/bin/time -f %M "$binary" --wpm 20 -o "peak.$format" "${all[@]}" english 2>&1 >/dev/null | tail -1)
    peak="$((peak / 1024)) MiB"
  fi
  awk -v f="$format" -v p="$plain" -v b="$band" -v m="$peak" 'BEGIN {
    printf "%-5s plain %7.1f ms, with the conditions %7.1f ms: %5.2f times as long; peak memory %s\n",
           f, p / 1e3, b / 1e3, b / p, m }'
done

plain=$(best plain.wav)
for condition in "--bandwidth 500" "--snr 10" "--snr 10 --noise pink" "--qsb 0.3" "--flutter 10" \
                 "--qrm 3" "--qrn 1" "--chirp 50"; do
  # shellcheck disable=SC2086
  alone=$(best alone.wav $condition --seed 1)
  awk -v c="$condition" -v p="$plain" -v a="$alone" 'BEGIN {
    printf "wav %-22s %7.1f ms against %6.1f ms plain: +%.1f ms (%.2f times)\n", c, a / 1e3, p / 1e3, (a - p) / 1e3, a / p }'
done
