#!/usr/bin/env bash
# Every audio file the program writes reads back with --decode to the text
# it was made from, and --decode --print to what --print prints of it: each
# format at 5, 20 and 40 words per minute, at several rates and pitches,
# and a WAV file on the standard input.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
# A short text at 5 words per minute; every sign of the table at the
# other speeds.
slow="VVV 5NN"
full="THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 .,?=-'/ CQ DE IK2ABC K"
# format rate tone (a rate each format takes)
cases="wav 8000 200
wav 48000 2000
flac 22050 700
flac 44100 1200
ogg 16000 600
ogg 44100 1500
opus 48000 800
opus 16000 400
mp3 22050 900
mp3 44100 1800"
while read -r format rate tone; do
  for wpm in 5 20 40; do
    text=$full
    [ "$wpm" = 5 ] && text=$slow
    file="T$wpm-$rate-$tone.$format"
    "$MORSEMID" --wpm "$wpm" --rate "$rate" --tone "$tone" --text "$text" -o "$file" >/dev/null ||
      { fail "$file was not written"; continue; }
    got=$("$MORSEMID" --decode "$file") || fail "--decode $file failed"
    [ "$got" = "$text" ] || fail "$file decodes to '$got', not '$text'"
    printed=$("$MORSEMID" --print --text "$text")
    got=$("$MORSEMID" --decode "$file" --print) || fail "--decode $file --print failed"
    [ "$got" = "$printed" ] || fail "$file decodes to the elements '$got', not '$printed'"
  done
done <<<"$cases"

# Farnsworth spacing: the signs fast, the gaps between them long; the words
# are still words.
for speeds in "20 10" "20 5" "30 12" "15 8"; do
  set -- $speeds
  file="F$1-$2.wav"
  "$MORSEMID" --wpm "$1" --farnsworth "$2" --text "$full" -o "$file" >/dev/null || { fail "$file was not written"; continue; }
  got=$("$MORSEMID" --decode "$file") || fail "--decode $file failed"
  [ "$got" = "$full" ] || fail "$file (Farnsworth) decodes to '$got', not '$full'"
done

# A WAV file through a pipe, and the text printed as it comes in.
"$MORSEMID" --wpm 25 --text "$full" -o - --format wav 2>/dev/null | "$MORSEMID" --decode - >PIPED.TXT ||
  fail "--decode - failed"
[ "$(cat PIPED.TXT)" = "$full" ] || fail "--decode - reads '$(cat PIPED.TXT)'"

# What cannot be read says so, with the status of a file that failed.
status=0
"$MORSEMID" --decode MISSING.WAV 2>ERR.TXT || status=$?
[ "$status" = 255 ] || fail "a missing recording does not end with 255"
grep -q "File not found while reading MISSING.WAV" ERR.TXT || fail "the missing recording's message: $(cat ERR.TXT)"
printf 'not a sound' >NOISE.WAV
status=0
"$MORSEMID" --decode NOISE.WAV 2>ERR.TXT || status=$?
[ "$status" = 255 ] || fail "a file that is no audio does not end with 255"
grep -q "while reading NOISE.WAV" ERR.TXT || fail "no audio: $(cat ERR.TXT)"

finish
