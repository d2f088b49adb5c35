#!/usr/bin/env bash
# The audio as an independent CW decoder hears it: multimon-ng reads a
# 4 000-byte text keyed at 25 WPM back without a single error.
source "$(dirname "$0")/lib.sh" "$@"

for tool in multimon-ng ffmpeg; do
  command -v "$tool" >/dev/null || { fail "$tool is not installed"; finish; }
done
new_dir
cd "$DIR"
# The sample texts' words, without the signs that are no Morse code, in a
# fixed shuffled order, up to 4 000 bytes.
words=$(cat "$SAMPLES/PANGRAM.TXT" "$SAMPLES/QSO.TXT" | tr -c 'A-Za-z0-9\n ' ' ' | tr a-z A-Z |
  tr -s ' \n' '\n' | grep -v '^$')
text=""
i=0
mapfile -t list <<<"$words"
while [ ${#text} -lt 4000 ]; do
  text+="${list[$(((i * 7 + i / ${#list[@]}) % ${#list[@]}))]} "
  i=$((i + 1))
done
printf '%s' "${text:0:4000}" >TEXT.TXT
"$MORSEMID" --wpm 25 --rate 22050 --format wav TEXT.TXT >/dev/null || fail "the WAV file failed"
ffmpeg -v error -y -i TEXT.WAV -f s16le -acodec pcm_s16le TEXT.RAW || fail "ffmpeg cannot read TEXT.WAV"
multimon-ng -q -c -a MORSE_CW -t raw TEXT.RAW 2>/dev/null >DECODED.TXT || true
expected=$(tr -s ' \n' ' ' <TEXT.TXT | sed 's/ *$//')
decoded=$(tr -s ' \n' ' ' <DECODED.TXT | sed 's/^ *//; s/ *$//')
if [ "$decoded" != "$expected" ]; then
  diff <(tr ' ' '\n' <<<"$expected") <(tr ' ' '\n' <<<"$decoded") | head -20 >&2
  fail "multimon-ng does not read the text back as it was written"
fi

finish
