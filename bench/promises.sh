#!/usr/bin/env bash
# What the audio files promise, measured side by side in one run:
#  1. the Ogg Opus file at 32 kbit/s of a 4 000-byte English text at 20 WPM,
#     740 Hz, 16 kHz, on every core, against ebook2cw writing the MP3 of the
#     same text at the same settings (the reference time), round by round:
#     at most 0.25 of its time;
#  2. the peak memory (maximum resident set) of every audio format for that
#     text and for a 256 KiB one (--long), on every core and at --jobs 24:
#     within 2 MiB of each other, under 64 MiB.
# Usage: bench/promises.sh [path/to/morsemid]   (default build/morsemid)
# ROUNDS (5) rounds of the times, SHORT_BYTES (4000) and LONG_BYTES
# (262144) the two texts.
# SMALL=1: one round, texts of 500 and 2 000 bytes, as continuous
# integration runs it to see it work.
set -euo pipefail
binary=$(readlink -f "${1:-build/morsemid}")
rounds=${ROUNDS:-5}
short_bytes=${SHORT_BYTES:-4000}
long_bytes=${LONG_BYTES:-262144}
if [ "${SMALL:-}" = 1 ]; then
  rounds=1 short_bytes=500 long_bytes=2000
fi
if ! command -v ebook2cw >/dev/null; then
  echo "installing the peer tool ebook2cw for the comparison"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ebook2cw >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir peer

paragraph="The quick brown fox jumps over the lazy dog. Morse code is a method used in \
telecommunication to encode text characters as standardized sequences of two different \
signal durations, called dots and dashes. It is named after Samuel Morse, one of the \
inventors of the telegraph. Learners copy by ear at a steady speed, one word after \
another, until the rhythm of each letter is known without thinking. "
text=""
while [ "${#text}" -lt "$long_bytes" ]; do text+=$paragraph; done
printf '%s' "${text:0:$short_bytes}" > ENGLISH.TXT
printf '%s' "${text:0:$long_bytes}" > LONG.TXT
cp ENGLISH.TXT peer/

now() { echo "${EPOCHREALTIME/./}"; }
cores=$(nproc)

# 1. Opus on every core against ebook2cw's MP3, the two in turn each round.
ours_us=0 peer_us=0
for ((i = 0; i < rounds; i++)); do
  rm -f ENGLISH.OPUS peer/*.mp3
  t0=$(now); "$binary" --wpm 20 --format opus --bitrate 32 english >/dev/null; t1=$(now)
  (cd peer && ebook2cw -w 20 -f 740 -s 16000 -b 32 ENGLISH.TXT >/dev/null 2>&1); t2=$(now)
  ours_us=$((ours_us + t1 - t0))
  peer_us=$((peer_us + t2 - t1))
done
awk -v o="$ours_us" -v p="$peer_us" -v n="$rounds" -v c="$cores" 'BEGIN {
  printf "Opus at 32 kbit/s of ENGLISH.TXT on %d cores / ebook2cw MP3, %d round(s): %.3f (morsemid %.0f ms, ebook2cw %.0f ms a round)\n",
         c, n, o / p, o / n / 1e3, p / n / 1e3 }'

# 2. Peak memory of every format, the short and the long text, on every
# core and at the most threads.
if [ ! -x /usr/bin/time ]; then
  echo "no /usr/bin/time: peak memory not measured" >&2
  exit 1
fi
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
for format in wav flac ogg opus mp3; do
  for jobs in "$cores" 24; do
    rm -f ./*."${format^^}"
    short=$(peak "$binary" --long --wpm 20 --jobs "$jobs" --format "$format" english)
    long=$(peak "$binary" --long --wpm 20 --jobs "$jobs" --format "$format" long)
    rm -f ./*."${format^^}"
    awk -v f="$format" -v j="$jobs" -v s="$short" -v l="$long" -v a="$short_bytes" -v b="$long_bytes" 'BEGIN {
      printf "peak memory, %s, --jobs %d: %d bytes %.1f MiB, %d bytes %.1f MiB (%+.1f MiB)\n",
             f, j, a, s / 1024, b, l / 1024, (l - s) / 1024 }'
  done
done
