#!/usr/bin/env bash
# Ogg Opus as a user writes it: one logical stream that opusinfo and
# ogginfo find nothing wrong with, the WAV file's length when decoded, the
# same sound on one core and on four, the same bytes on a pipe as in a file,
# and a plain message when libopus is missing.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
# Six minutes at 20 WPM: a first piece of a minute, then pieces of 16 s.
{ yes "CQ DE IW0ABC PARIS 73" || true; } | head -c 600 | tr '\n' ' ' > LONG.TXT

# The number of samples ffmpeg decodes FILE to at RATE.
samples() {
  ffmpeg -v error -i "$1" -ar "$2" -f s16le - 2>/dev/null | wc -c | awk '{print $1 / 2}'
}

if command -v ffmpeg >/dev/null; then
  for rate in 8000 16000 48000; do
    "$MORSEMID" --wpm 20 --rate $rate -o long.wav LONG >/dev/null || fail "WAV at $rate failed"
    "$MORSEMID" --wpm 20 --rate $rate --jobs 1 -o one.opus LONG >/dev/null || fail "Opus at $rate on one core failed"
    "$MORSEMID" --wpm 20 --rate $rate --jobs 4 -o four.opus LONG >/dev/null || fail "Opus at $rate on four failed"
    wav=$(samples long.wav $rate)
    [ "$(samples one.opus $rate)" = "$wav" ] || fail "$rate: one core decodes to $(samples one.opus $rate) samples, the WAV file has $wav"
    [ "$(samples four.opus $rate)" = "$wav" ] || fail "$rate: four cores decode to $(samples four.opus $rate) samples, the WAV file has $wav"
    # A constant bitrate: the same packets' sizes, the same pages.
    [ "$(stat -c %s one.opus)" = "$(stat -c %s four.opus)" ] || fail "$rate: one core and four give different sizes"
    for file in one.opus four.opus; do
      if have opusinfo; then
        opusinfo "$file" > info 2>&1 || fail "$rate: opusinfo fails $file: $(cat info)"
        grep -qiE "warning|error" info && fail "$rate: opusinfo on $file: $(grep -iE 'warning|error' info)"
        [ "$(grep -c "New logical stream" info)" = 1 ] || fail "$rate: $file is not one logical stream"
        grep -q "TITLE=LONG.TXT" info || fail "$rate: $file has no title: $(cat info)"
      fi
      if have ogginfo; then
        ogginfo "$file" > info 2>&1 || fail "$rate: ogginfo fails $file: $(cat info)"
        grep -qiE "warning|error" info && fail "$rate: ogginfo on $file: $(grep -iE 'warning|error' info)"
      fi
    done
  done
else
  fail "ffmpeg is not installed"
fi

# On a pipe the same bytes as in a file, on one core and on every core:
# the pieces go out in order as they finish.
for jobs in 1 4; do
  "$MORSEMID" --wpm 20 --jobs $jobs --format opus -o - LONG 2>/dev/null > pipe.opus || fail "--jobs $jobs to a pipe failed"
  "$MORSEMID" --wpm 20 --jobs $jobs -o file.opus LONG >/dev/null 2>&1 || fail "--jobs $jobs to a file failed"
  cmp -s pipe.opus file.opus || fail "--jobs $jobs: the pipe's bytes differ from the file's"
done

# libopus missing (a library of its name that cannot be loaded): a usage
# error naming it, before any file is made.
mkdir fake
: > fake/libopus.so.0
status=0
LD_LIBRARY_PATH=$PWD/fake "$MORSEMID" --wpm 20 --text PARIS -o missing.opus 2>err || status=$?
[ "$status" = 2 ] || fail "libopus missing gave $status"
grep -q "libopus, which cannot be loaded" err && grep -q "install it (Debian: libopus0)" err ||
  fail "libopus missing said: $(cat err)"
[ ! -e missing.opus ] || fail "libopus missing left missing.opus"

finish
