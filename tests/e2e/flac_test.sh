#!/usr/bin/env bash
# FLAC files through libFLAC from the real binary: a text of several
# minutes on one core and in pieces on four is the same file byte for byte,
# valid for the flac tool, decoding to exactly the samples of the WAV file
# of the same text, with the MD5 of those samples and one title; the memory
# of a long one on fifteen threads stays bounded; without libFLAC, a usage
# error naming it.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
# About seven minutes at 20 WPM: at 16 kHz a first piece of a minute, then
# pieces of 16.4 s, whose count does not divide the length.
sentence="CQ CQ DE MORSEMID THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 = "
text=""
for ((i = 0; i < 20; i++)); do text+=$sentence; done
mkdir one four
printf '%s' "$text" > one/SEVEN.TXT
printf '%s' "$text" > four/SEVEN.TXT
(cd one && "$MORSEMID" --wpm 20 --jobs 1 --format flac seven >/dev/null) || fail "--jobs 1 failed"
(cd four && "$MORSEMID" --wpm 20 --jobs 4 --format flac seven >/dev/null) || fail "--jobs 4 failed"
(cd four && "$MORSEMID" --wpm 20 --format wav seven >/dev/null) || fail "the WAV file failed"
cmp -s one/SEVEN.FLAC four/SEVEN.FLAC || fail "--jobs 1 and --jobs 4 give different files"
for jobs in one four; do
  flac -t -s "$jobs/SEVEN.FLAC" 2>err || fail "flac -t of --jobs $jobs: $(cat err)"
done
ffmpeg -v error -i four/SEVEN.WAV -f s16le -acodec pcm_s16le wav.raw
flac -s -d -f --force-raw-format --endian=little --sign=signed -o flac.raw four/SEVEN.FLAC
seconds=$(( $(stat -c %s wav.raw) / 32000 ))
[ "$seconds" -ge 300 ] || fail "the text is only $seconds s long"
cmp -s wav.raw flac.raw || fail "the FLAC file's samples are not the WAV file's"
[ "$(metaflac --show-md5sum four/SEVEN.FLAC)" = "$(md5sum < wav.raw | cut -d' ' -f1)" ] ||
  fail "STREAMINFO's MD5 is not that of the samples"
[ "$(metaflac --show-total-samples four/SEVEN.FLAC)" = "$(( $(stat -c %s wav.raw) / 2 ))" ] ||
  fail "STREAMINFO's length is not the samples'"
tags=$(metaflac --export-tags-to=- four/SEVEN.FLAC)
[ "$(grep -ci '^title=' <<<"$tags")" = 1 ] || fail "not one title: $tags"
grep -qx 'TITLE=SEVEN.TXT \[20 WPM\]' <<<"$tags" || fail "the title: $tags"

# An hour on fifteen threads: the peak memory stays under 64 MiB (the
# pieces out at once are bounded, whatever the length).
for ((i = 0; i < 9; i++)); do text+=$text; done
printf '%s' "${text:0:7000}" > HOUR.TXT
peak=$(python3 - "$MORSEMID" <<'PY'
import resource, subprocess, sys
subprocess.run([sys.argv[1], "--wpm", "20", "--jobs", "15", "--format", "flac", "hour"],
               check=True, stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
) || fail "the hour at --jobs 15 failed"
flac -t -s HOUR.FLAC 2>err || fail "flac -t of the hour: $(cat err)"
echo "an hour at --jobs 15: $(metaflac --show-total-samples HOUR.FLAC) samples, peak $peak KiB"
# (The sanitizers keep freed memory aside and shadow all of it: no bound
# holds there.)
libraries=$(ldd "$MORSEMID" 2>/dev/null || true)
if ! grep -q libasan <<<"$libraries"; then
  [ "${peak:-999999}" -lt 65536 ] || fail "peak memory of the hour at --jobs 15: $peak KiB"
fi

# Without libFLAC (a library of that name without its functions, found
# first): a usage error that names it, exit 2, no file.
mkdir lib
if printf '' | "${CC:-cc}" -shared -fPIC -x c - -o lib/libFLAC.so.12 2>/dev/null ||
   printf '' | g++ -shared -fPIC -x c++ - -o lib/libFLAC.so.12 2>/dev/null; then
  rm -f four/SEVEN.FLAC
  status=0
  (cd four && LD_LIBRARY_PATH="$DIR/lib" "$MORSEMID" --wpm 20 --format flac seven >out 2>err) || status=$?
  [ $status = 2 ] || fail "without libFLAC: status $status, expected 2"
  grep -q "^morsemid: FLAC files are written by libFLAC, which cannot be loaded (.*libFLAC.so.12.*); install it" four/err ||
    fail "without libFLAC: $(cat four/err)"
  [ ! -e four/SEVEN.FLAC ] || fail "without libFLAC: a file was written"
else
  fail "no C compiler to make the stand-in library with"
fi
# To a pipe: still refused (the file's STREAMINFO is completed at the end).
"$MORSEMID" --wpm 20 --format flac -o - --text PARIS >/dev/null 2>err && fail "FLAC to a pipe was written"
grep -q "FLAC cannot be written to a pipe" err || fail "FLAC to a pipe: $(cat err)"

cd /
finish
