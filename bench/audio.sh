#!/usr/bin/env bash
# Figures of the audio files for bench/README.md, measured side by side in one
# run, for a 4 000-byte English text at 20 WPM, 740 Hz, 16 kHz:
#  1. writing the WAV file against cp of that file (both writing a new file);
#  2. peak memory of every format, for that text and for the longest text
#     (32 767 bytes): it must not grow with the text;
#  3. the MP3 file at 32 kbit/s against the peer tool ebook2cw writing the
#     same text at the same settings (Debian's package, installed here if
#     missing; it is never needed by the build or the tests);
#  4. the MP3 file of that text and of a long one (BIG_BYTES, 1 MiB unless
#     said) at --jobs 1 and on every core, against ebook2cw, with the peak
#     memory of the run on every core;
#  5. how an independent CW decoder (multimon-ng) reads the text back at 25
#     and 30 WPM: the characters it gets wrong, in the MP3 file and in
#     ebook2cw's MP3 file of the same text at the same settings;
#  6. the WAV file of a 64 KiB text (WAV_BYTES; 9 hours, 1.1 GB) at
#     --jobs 1 and on every core, against cp of it.
#  7. the FLAC file of the same two texts at --jobs 1 and on every core,
#     against the flac tool encoding the WAV file of the same text (the
#     peer reference: the WAV file is written first, untimed; a text past
#     256 KiB is piped to it instead, its WAV file being tens of GB, and
#     then the time includes writing the WAV), and against ebook2cw's MP3
#     of the text, with the peak memory of the run on every core;
#  8. the Ogg Opus file at 32 kbit/s of the same two texts at --jobs 1 and
#     on every core, against ebook2cw's MP3 (the reference time) and against
#     opusenc --bitrate 32 encoding the WAV file of the same text, with the
#     average bitrate and the peak memory of the run on every core;
#  9. beside them, the worst-case MIDI conversion against cp of its output,
#     as bench/run.sh measures it.
# Usage: bench/audio.sh [path/to/morsemid]   (default build/morsemid)
# SMALL=1: one round, the long texts 4 KiB (the WAV file's too), as
# continuous integration runs it to see it work.
set -euo pipefail
binary=$(readlink -f "${1:-build/morsemid}")
bench=$(dirname "$(readlink -f "$0")")
rounds=${ROUNDS:-10}
if [ "${SMALL:-}" = 1 ]; then
  rounds=1 BIG_ROUNDS=1
  BIG_BYTES=${BIG_BYTES:-4096} WAV_BYTES=${WAV_BYTES:-4096}
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$bench/lib.sh"

# A plain English text of 4 000 bytes, and the longest a text may be.
english_text ENGLISH.TXT 4000
english_text LONGEST.TXT 32767

# 1. WAV against cp, both creating a new file each round.
"$binary" --wpm 20 --format wav english >/dev/null
cp ENGLISH.WAV REFERENCE.WAV
echo "WAV of ENGLISH.TXT: $(stat -c %s REFERENCE.WAV) bytes"
convert_us=0 copy_us=0
for ((i = 0; i < rounds; i++)); do
  rm -f ENGLISH.WAV COPY.WAV
  t0=$(now); "$binary" --wpm 20 --format wav english >/dev/null; t1=$(now)
  cp REFERENCE.WAV COPY.WAV; t2=$(now)
  convert_us=$((convert_us + t1 - t0))
  copy_us=$((copy_us + t2 - t1))
done
cmp -s ENGLISH.WAV REFERENCE.WAV || { echo "the WAV file is not repeatable" >&2; exit 1; }
awk -v c="$convert_us" -v p="$copy_us" -v n="$rounds" 'BEGIN {
  printf "WAV / cp time ratio over %d rounds (new files): %.2f (WAV %.1f ms, cp %.1f ms a round)\n",
         n, c / p, c / n / 1e3, p / n / 1e3 }'

# 2. Peak memory, short and longest text.
if [ -x /usr/bin/time ]; then
  for format in wav flac ogg opus mp3; do
    for text in english longest; do
      rm -f "${text^^}.${format^^}"
      peak=$(/usr/bin/time -f %M "$binary" --wpm 20 --format "$format" "$text" 2>&1 >/dev/null | tail -1)
      echo "peak memory, $format, ${text^^}.TXT: $((peak / 1024)) MiB ($peak KiB)"
    done
  done
fi

if ! command -v ebook2cw >/dev/null; then
  echo "installing the peer tool ebook2cw for the comparison"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ebook2cw >/dev/null
fi
mkdir -p peer

# 5. The characters multimon-ng gets wrong (an edit distance over the
# text's letters), in our MP3 file and in ebook2cw's, both decoded by ffmpeg.
if command -v multimon-ng >/dev/null && command -v ffmpeg >/dev/null; then
  tr -c 'A-Za-z \n' ' ' < ENGLISH.TXT | tr a-z A-Z | tr -s ' \n' ' ' > CLEAN.TXT
  misread() {  # misread FILE: the characters multimon-ng misreads, in per cent
    ffmpeg -v error -y -i "$1" -ar 22050 -ac 1 -f s16le -acodec pcm_s16le decoded.raw
    multimon-ng -q -c -a MORSE_CW -t raw decoded.raw 2>/dev/null > decoded.txt || true
    python3 - CLEAN.TXT decoded.txt <<'PY'
import sys
def norm(path): return " ".join(open(path).read().split())
a, b = norm(sys.argv[1]), norm(sys.argv[2])
row = list(range(len(b) + 1))
for i, x in enumerate(a, 1):
    prev, row[0] = row[0], i
    for j, y in enumerate(b, 1):
        prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
print(f"{100 * row[-1] / len(a):.1f}")
PY
  }
  for wpm in 25 30; do
    rm -f CLEAN.MP3 peer/*.mp3
    cp CLEAN.TXT peer/
    "$binary" --wpm "$wpm" --tone 740 --rate 16000 --bitrate 32 --format mp3 clean >/dev/null
    (cd peer && ebook2cw -w "$wpm" -f 740 -s 16000 -b 32 CLEAN.TXT >/dev/null 2>&1)
    echo "multimon-ng at $wpm WPM, characters misread: morsemid $(misread CLEAN.MP3) %, ebook2cw $(misread peer/*.mp3) %"
  done
  rm -f peer/CLEAN.TXT peer/*.mp3
fi

# 3. MP3 against ebook2cw, same text, same settings, side by side.
cp ENGLISH.TXT peer/
ours_us=0 peer_us=0
for ((i = 0; i < rounds; i++)); do
  rm -f ENGLISH.MP3 peer/*.mp3
  t0=$(now); "$binary" --wpm 20 --tone 740 --rate 16000 --bitrate 32 --format mp3 english >/dev/null; t1=$(now)
  (cd peer && ebook2cw -w 20 -f 740 -s 16000 -b 32 ENGLISH.TXT >/dev/null 2>&1); t2=$(now)
  ours_us=$((ours_us + t1 - t0))
  peer_us=$((peer_us + t2 - t1))
done
echo "MP3 of ENGLISH.TXT: $(stat -c %s ENGLISH.MP3) bytes; ebook2cw's: $(cat peer/*.mp3 | wc -c) bytes"
awk -v o="$ours_us" -v p="$peer_us" -v n="$rounds" 'BEGIN {
  printf "MP3 / ebook2cw time ratio over %d rounds: %.2f (morsemid %.0f ms, ebook2cw %.0f ms a round)\n",
         n, o / p, o / n / 1e3, p / n / 1e3 }'

# 4. One core and every core, against ebook2cw, for the 4 000-byte text
# and a long one (one round each for the long one: it runs for minutes).
big_bytes=${BIG_BYTES:-1048576}
english_text BIG.TXT "$big_bytes"
cp BIG.TXT peer/
cores=$(nproc)
for name in english big; do
  n=$rounds
  [ "$name" = big ] && n=${BIG_ROUNDS:-1}
  one_us=0 all_us=0 peer_us=0
  for ((i = 0; i < n; i++)); do
    rm -f ONE.MP3 ALL.MP3 peer/*.mp3
    t0=$(now); "$binary" --long --wpm 20 --jobs 1 -o ONE.MP3 "$name" >/dev/null; t1=$(now)
    "$binary" --long --wpm 20 -o ALL.MP3 "$name" >/dev/null; t2=$(now)
    (cd peer && ebook2cw -w 20 -f 740 -s 16000 -b 32 "${name^^}.TXT" >/dev/null 2>&1); t3=$(now)
    one_us=$((one_us + t1 - t0)) all_us=$((all_us + t2 - t1)) peer_us=$((peer_us + t3 - t2))
  done
  awk -v a="$one_us" -v b="$all_us" -v p="$peer_us" -v n="$n" -v c="$cores" -v t="${name^^}.TXT" \
    -v s="$(stat -c %s "${name^^}.TXT")" 'BEGIN {
    printf "MP3 of %s (%d bytes), %d round(s): --jobs 1 %.2f s (%.2f x ebook2cw), %d cores %.2f s (%.2f x ebook2cw, %.1f x faster), ebook2cw %.2f s\n",
           t, s, n, a / n / 1e6, a / p, c, b / n / 1e6, b / p, a / b, p / n / 1e6 }'
  if [ -x /usr/bin/time ]; then
    peak=$(/usr/bin/time -f %M "$binary" --long --wpm 20 -o ALL.MP3 "$name" 2>&1 >/dev/null | tail -1)
    echo "peak memory, mp3 on $cores cores, ${name^^}.TXT: $((peak / 1024)) MiB ($peak KiB)"
  fi
done

# 6. WAV of a long text, one core and every core, against cp of it.
wav_bytes=${WAV_BYTES:-65536}
english_text MEDIUM.TXT "$wav_bytes"
one_us=0 all_us=0 copy_us=0
n=${BIG_ROUNDS:-1}
for ((i = 0; i < n; i++)); do
  # Each run starts with nothing waiting to be written back, so that one
  # gigabyte written just before does not slow the next down.
  rm -f ONE.WAV ALL.WAV COPY.WAV; sync
  t0=$(now); "$binary" --long --wpm 20 --jobs 1 -o ONE.WAV medium >/dev/null; t1=$(now)
  sync; t2=$(now)
  "$binary" --long --wpm 20 -o ALL.WAV medium >/dev/null; t3=$(now)
  sync; t4=$(now)
  cp ALL.WAV COPY.WAV; t5=$(now)
  one_us=$((one_us + t1 - t0)) all_us=$((all_us + t3 - t2)) copy_us=$((copy_us + t5 - t4))
done
cmp -s ONE.WAV ALL.WAV || { echo "the WAV files of one core and every core differ" >&2; exit 1; }
awk -v a="$one_us" -v b="$all_us" -v p="$copy_us" -v n="$n" -v s="$(stat -c %s ALL.WAV)" 'BEGIN {
  printf "WAV of MEDIUM.TXT (%d bytes), %d round(s): --jobs 1 %.2f s (%.2f x cp), every core %.2f s (%.2f x cp), cp %.2f s\n",
         s, n, a / n / 1e6, a / p, b / n / 1e6, b / p, p / n / 1e6 }'
rm -f ONE.WAV ALL.WAV COPY.WAV

# 7. FLAC on one core and every core, against the flac tool encoding the
# WAV file of the same text, and against ebook2cw's MP3 of it.
for name in english big; do
  n=$rounds
  [ "$name" = big ] && n=${BIG_ROUNDS:-1}
  piped=false
  [ "$(stat -c %s "${name^^}.TXT")" -gt 262144 ] && piped=true
  rm -f PEER.WAV
  $piped || "$binary" --long --wpm 20 -o PEER.WAV "$name" >/dev/null
  one_us=0 all_us=0 flac_us=0 peer_us=0
  for ((i = 0; i < n; i++)); do
    rm -f ONE.FLAC ALL.FLAC PEER.FLAC peer/*.mp3
    t0=$(now); "$binary" --long --wpm 20 --jobs 1 -o ONE.FLAC "$name" >/dev/null; t1=$(now)
    "$binary" --long --wpm 20 -o ALL.FLAC "$name" >/dev/null; t2=$(now)
    if $piped; then
      "$binary" --long --wpm 20 --format wav -o - "$name" | flac -s -f --ignore-chunk-sizes -o PEER.FLAC -
    else
      flac -s -f -o PEER.FLAC PEER.WAV
    fi
    t3=$(now)
    (cd peer && ebook2cw -w 20 -f 740 -s 16000 -b 32 "${name^^}.TXT" >/dev/null 2>&1); t4=$(now)
    one_us=$((one_us + t1 - t0)) all_us=$((all_us + t2 - t1))
    flac_us=$((flac_us + t3 - t2)) peer_us=$((peer_us + t4 - t3))
  done
  cmp -s ONE.FLAC ALL.FLAC || { echo "FLAC: --jobs 1 and every core differ" >&2; exit 1; }
  awk -v a="$one_us" -v b="$all_us" -v f="$flac_us" -v p="$peer_us" -v n="$n" -v c="$cores" \
    -v t="${name^^}.TXT" -v s="$(stat -c %s "${name^^}.TXT")" -v how="$($piped && echo "WAV piped to flac" || echo "flac of the WAV file")" \
    -v ours="$(stat -c %s ALL.FLAC)" -v theirs="$(stat -c %s PEER.FLAC)" 'BEGIN {
    printf "FLAC of %s (%d bytes), %d round(s): --jobs 1 %.2f s (%.2f x %s, %.2f x ebook2cw MP3), %d cores %.2f s (%.2f x %s, %.2f x ebook2cw MP3, %.1f x faster), %s %.2f s, ebook2cw %.2f s; %d bytes, the flac tool %d\n",
           t, s, n, a / n / 1e6, a / f, how, a / p, c, b / n / 1e6, b / f, how, b / p, a / b, how, f / n / 1e6, p / n / 1e6, ours, theirs }'
  if [ -x /usr/bin/time ]; then
    peak=$(/usr/bin/time -f %M "$binary" --long --wpm 20 -o ALL.FLAC "$name" 2>&1 >/dev/null | tail -1)
    echo "peak memory, flac on $cores cores, ${name^^}.TXT: $((peak / 1024)) MiB ($peak KiB)"
  fi
done

# 8. Ogg Opus: one core and every core, against ebook2cw's MP3 and against
# opusenc encoding the WAV file of the same text.
for name in english big; do
  n=$rounds
  [ "$name" = big ] && n=${BIG_ROUNDS:-1}
  # opusenc takes four times our time on one core: past 256 KiB of text
  # (tens of hours) it is left out.
  with_opusenc=false
  if command -v opusenc >/dev/null && [ "$(stat -c %s "${name^^}.TXT")" -le 262144 ]; then
    with_opusenc=true
  fi
  $with_opusenc && "$binary" --long --wpm 20 -o "${name^^}-REF.WAV" "$name" >/dev/null
  one_us=0 all_us=0 peer_us=0 enc_us=0
  for ((i = 0; i < n; i++)); do
    rm -f ONE.OPUS ALL.OPUS ENC.OPUS peer/*.mp3
    t0=$(now); "$binary" --long --wpm 20 --bitrate 32 --jobs 1 -o ONE.OPUS "$name" >/dev/null; t1=$(now)
    "$binary" --long --wpm 20 --bitrate 32 -o ALL.OPUS "$name" >/dev/null; t2=$(now)
    (cd peer && ebook2cw -w 20 -f 740 -s 16000 -b 32 "${name^^}.TXT" >/dev/null 2>&1); t3=$(now)
    if $with_opusenc; then
      opusenc --quiet --bitrate 32 "${name^^}-REF.WAV" ENC.OPUS
    fi
    t4=$(now)
    one_us=$((one_us + t1 - t0)) all_us=$((all_us + t2 - t1)) peer_us=$((peer_us + t3 - t2))
    enc_us=$((enc_us + t4 - t3))
  done
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 ALL.OPUS)
  awk -v a="$one_us" -v b="$all_us" -v p="$peer_us" -v e="$enc_us" -v n="$n" -v c="$cores" \
    -v t="${name^^}.TXT" -v s="$(stat -c %s "${name^^}.TXT")" 'BEGIN {
    printf "Opus of %s (%d bytes), %d round(s): --jobs 1 %.2f s (%.2f x ebook2cw), %d cores %.2f s (%.2f x ebook2cw, %.1f x faster), ebook2cw (MP3) %.2f s, opusenc of the WAV %.2f s\n",
           t, s, n, a / n / 1e6, a / p, c, b / n / 1e6, b / p, a / b, p / n / 1e6, e / n / 1e6 }'
  awk -v ours="$(stat -c %s ALL.OPUS)" -v theirs="$( [ -f ENC.OPUS ] && stat -c %s ENC.OPUS || echo 0)" \
    -v secs="$seconds" 'BEGIN {
    printf "Opus average at --bitrate 32: morsemid %.1f kbit/s, opusenc %.1f kbit/s\n",
           ours * 8 / secs / 1000, theirs * 8 / secs / 1000 }'
  if [ -x /usr/bin/time ]; then
    peak=$(/usr/bin/time -f %M "$binary" --long --wpm 20 -o ALL.OPUS "$name" 2>&1 >/dev/null | tail -1)
    echo "peak memory, opus on $cores cores, ${name^^}.TXT: $((peak / 1024)) MiB ($peak KiB)"
  fi
  rm -f "${name^^}-REF.WAV"
done

# 9. The worst-case MIDI file against cp, in the same run.
bash "$bench/run.sh" "$binary" | grep -E '^(worst case|conversion / cp)'
