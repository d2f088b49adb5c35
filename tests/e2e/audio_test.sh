#!/usr/bin/env bash
# Audio files from the real binary: every format in a batch run (its bytes
# open as that format, the summary line says what it holds), -o and its
# extension, the options' refusals, a full disk during an MP3, and the
# screens with --format: the echo, then "Creato File.MP3".
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
cp "$SAMPLES/PARIS.TXT" .

# magic FILE OFFSET TEXT: the bytes of FILE at OFFSET read TEXT.
magic() {
  local got
  got=$(dd if="$1" bs=1 skip="$2" count="${#3}" 2>/dev/null)
  [ "$got" = "$3" ] || fail "$1 at $2: '$got', expected '$3'"
}
# mp3 FILE: MPEG audio frames from the start (the first one LAME's Info
# frame), the title in an ID3v1 tag at the end.
mp3() {
  [ "$(head -c 1 "$1" | od -An -tx1 | tr -d ' ')" = ff ] || fail "$1 does not start with a frame"
  [ "$(tail -c 128 "$1" | head -c 3)" = TAG ] || fail "$1 has no ID3 tag at its end"
}

for format in wav flac ogg opus mp3; do
  upper=${format^^}
  out=$("$MORSEMID" --wpm 20 --format "$format" paris) || fail "--format $format failed"
  [ -f "PARIS.$upper" ] || { fail "no PARIS.$upper"; continue; }
  size=$(stat -c %s "PARIS.$upper")
  grep -q "^PARIS.TXT -> PARIS.$upper: .*, 20 WPM, [0-9]*:[0-9][0-9].[0-9][0-9][0-9] of audio, $size bytes$" <<<"$out" ||
    fail "summary line for $format: $out"
done
magic PARIS.WAV 0 RIFF
magic PARIS.WAV 8 WAVE
magic PARIS.FLAC 0 fLaC
magic PARIS.OGG 0 OggS
magic PARIS.OGG 29 vorbis
magic PARIS.OPUS 28 OpusHead
mp3 PARIS.MP3
grep -q "Ogg Vorbis" <<<"$("$MORSEMID" --wpm 20 --format ogg paris)" || fail "Ogg Vorbis not named"

# -o: the format follows the extension.
"$MORSEMID" --wpm 20 -o lesson.mp3 paris >/dev/null || fail "-o lesson.mp3 failed"
mp3 lesson.mp3
set +e
"$MORSEMID" --wpm 20 -o lesson.xyz paris 2>err; status=$?
[ "$status" = 2 ] || fail "-o with an unknown extension gave $status"
grep -q "extension names no format" err || fail "unknown extension message: $(cat err)"
"$MORSEMID" --wpm 20 --format opus --rate 44100 paris 2>err; status=$?
[ "$status" = 2 ] || fail "Opus at 44100 Hz gave $status"
grep -q "8000, 12000, 16000, 24000 or 48000" err || fail "Opus rates message: $(cat err)"
"$MORSEMID" --format aiff 2>err; status=$?
[ "$status" = 2 ] || fail "--format aiff gave $status"
[ ! -e lesson.xyz ] || fail "lesson.xyz was written"
# With --format, another format's extension is refused (in any case) and an
# unknown one takes the format given.
for name in x.mp3 X.MID x.Opus; do
  "$MORSEMID" --wpm 20 --format wav -o "$name" paris 2>err; status=$?
  [ "$status" = 2 ] || fail "--format wav -o $name gave $status"
  grep -q "but --format is wav; end the name in .wav" err || fail "mismatch message: $(cat err)"
  [ ! -e "$name" ] || fail "$name was written"
done
"$MORSEMID" --wpm 20 --format wav -o out.bin paris >/dev/null || fail "--format wav -o out.bin failed"
magic out.bin 8 WAVE
"$MORSEMID" --wpm 20 --format opus -o voice.ogg paris >/dev/null || fail "--format opus -o voice.ogg failed"
magic voice.ogg 28 OpusHead
"$MORSEMID" --wpm 20 --wpm 20 paris 2>err; status=$?
[ "$status" = 2 ] || fail "--wpm given twice gave $status"
"$MORSEMID" --wpm 99999999999999999999 paris 2>err; status=$?
[ "$status" = 2 ] || fail "a huge --wpm gave $status"
grep -q "from 2 to 60 words per minute" err || fail "huge --wpm message: $(cat err)"

# A full disk during an MP3: the error stop, the earlier file untouched,
# no temporary file.
head -c 20000 /dev/zero | tr '\0' 'E' > BIG.TXT
echo "earlier" > BIG.MP3
(ulimit -f 40; "$MORSEMID" --wpm 5 --format mp3 BIG 2>err); status=$?
[ "$status" = 255 ] || fail "a full disk gave $status"
grep -q "Disk full while writing BIG.MP3" err || fail "full disk message: $(cat err)"
[ "$(cat BIG.MP3)" = "earlier" ] || fail "the earlier BIG.MP3 was changed"
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"
set -e

# The screens name the format: the title banner of the menu ...
start_program -o lesson.flac
wait_for "formato FLAC" || true
send Escape
expect_exit 0

# ... and the speed box; --format mp3 opens the usual screens and the
# notice names MP3.
cd /
start_program --format mp3 PARIS
wait_for "Caratteri p.m." || true
screen_text | grep -q "memorizzato in formato MP3     │" || fail "the speed box does not name MP3"
send Up Enter
wait_for "( 2÷20 )" || true
send 2 0 Enter
wait_for "Creato File.MP3" || true
screen_text | grep -q "PARIS" || fail "no echo of the text"
send q
expect_exit 0
mp3 "$DIR/PARIS.MP3"

finish
