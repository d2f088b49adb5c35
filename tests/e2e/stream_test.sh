#!/usr/bin/env bash
# Text from anywhere and sound to anywhere: --text and the standard input
# as texts, -o - onto a pipe, the same bytes (or samples) as the file; the
# formats that cannot stream refused; signals that are not write errors.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
set +e

# The same five bytes from a file, from a pipe and from the command line.
printf PARIS > P.TXT
"$MORSEMID" --wpm 20 P >/dev/null || fail "P.TXT did not convert"
printf PARIS | "$MORSEMID" --wpm 20 -o piped.mid - >/dev/null 2>err || fail "- gave $?: $(cat err)"
cmp -s P.MID piped.mid || fail "the MIDI file of the standard input differs"
"$MORSEMID" --wpm 20 --text PARIS -o text.mid >out 2>err || fail "--text gave $?: $(cat err)"
cmp -s P.MID text.mid || fail "the MIDI file of --text differs"
[ "$("$MORSEMID" --print --text SOS)" = "... --- ..." ] || fail "--print --text SOS"
[ "$(printf 'sos' | "$MORSEMID" --print -)" = "... --- ..." ] || fail "--print - of sos"

# -o -: the file on the pipe, the summary line on standard error.
"$MORSEMID" --wpm 20 --format mid -o - P 2>err | cat > pipe.mid
cmp -s P.MID pipe.mid || fail "the MIDI file on a pipe differs from the file"
grep -q "standard output: 20 WPM, 214 bytes" err || fail "MIDI summary on a pipe: $(cat err)"
"$MORSEMID" --wpm 20 --text PARIS --format wav -o - 2>err | cat > pipe.wav
"$MORSEMID" --wpm 20 --text PARIS -o p.wav 2>/dev/null
cmp -s p.wav pipe.wav || fail "the WAV file on a pipe differs from the file"
# The title tag of words: their first words and the speed.
if have ffprobe; then
  title=$(ffprobe -v error -show_entries format_tags=title -of default=nw=1:nk=1 p.wav)
  [ "$title" = "PARIS [20 WPM]" ] || fail "title of --text PARIS: $title"
fi
# Plain PCM, format tag 1, 16-bit mono, 44-byte header.
[ "$(od -An -tx1 -j20 -N2 p.wav | tr -d ' ')" = 0100 ] || fail "WAV format tag is not 1"
[ "$(od -An -c -j36 -N4 p.wav | tr -d ' ')" = data ] || fail "WAV data chunk not at byte 36"
if have python3; then
  frames=$(python3 -c 'import wave,sys; w=wave.open(sys.argv[1]); print(w.getnchannels(), w.getsampwidth(), w.getnframes())' p.wav)
  [ "$frames" = "1 2 47040" ] || fail "Python's wave reads: $frames"
fi

# A speed ramp is laid over the whole text, counted first: on a pipe, the
# standard input and a long text alike, the same bytes as the file.
printf 'CQ CQ DE IW0ABC IW0ABC K ' > R.TXT
for format in mid wav; do
  for long in "" --long; do
    "$MORSEMID" --wpm 20 --ramp 30 $long -o "ramp.$format" - < R.TXT >/dev/null 2>err ||
      fail "--ramp $long to a $format file gave $?: $(cat err)"
    "$MORSEMID" --wpm 20 --ramp 30 $long --format "$format" -o - - < R.TXT 2>err | cat > "ramp-pipe.$format"
    cmp -s "ramp.$format" "ramp-pipe.$format" ||
      fail "--ramp $long: the $format file on a pipe differs from the file"
  done
done
"$MORSEMID" --wpm 20 R >/dev/null 2>&1
cmp -s ramp.mid R.MID && fail "the ramped MIDI file is the steady one"
grep -q "standard output: WAV, 20 WPM, ramp to 30, " err || fail "the summary names no ramp: $(cat err)"

# Ogg streams as it is encoded: the pipe decodes to the file's samples.
if have ffmpeg; then
  for format in ogg opus; do
    "$MORSEMID" --wpm 20 --text 'CQ DE IW0ABC' --format "$format" -o - 2>/dev/null > "pipe.$format"
    "$MORSEMID" --wpm 20 --text 'CQ DE IW0ABC' --format "$format" -o "file.$format" >/dev/null 2>&1
    ffmpeg -v error -i "pipe.$format" -f s16le - > pipe.raw 2>/dev/null
    ffmpeg -v error -i "file.$format" -f s16le - > file.raw 2>/dev/null
    [ -s file.raw ] && cmp -s pipe.raw file.raw || fail "$format on a pipe decodes differently"
  done
fi

# The formats that cannot stream: a usage error naming those that can.
for format in flac mp3; do
  "$MORSEMID" --wpm 20 --text PARIS --format "$format" -o - >out 2>err; status=$?
  [ "$status" = 2 ] || fail "$format to a pipe gave $status"
  [ -s out ] && fail "$format to a pipe wrote $(stat -c %s out) bytes"
  grep -q "mid, wav, ogg or opus" err || fail "$format to a pipe: $(cat err)"
done
# A reader that goes away: one line, status 1.
head -c 300000 /dev/zero | tr '\0' 'E' > LONG.TXT
"$MORSEMID" --wpm 20 --long --format wav -o - LONG 2>err | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "a reader going away gave $status"
[ "$(wc -l < err)" = 1 ] && grep -q "write error on standard output" err || fail "closed pipe: $(cat err)"

# --long from the standard input: copied first, nothing left behind.
mkdir tmp
TMPDIR=$PWD/tmp "$MORSEMID" --wpm 20 --long -o long-piped.mid - < <(cat LONG.TXT) >/dev/null 2>err ||
  fail "--long - gave $?: $(cat err)"
"$MORSEMID" --wpm 20 --long LONG >/dev/null 2>&1
cmp -s LONG.MID long-piped.mid || fail "--long from the standard input differs"
[ -z "$(ls -A tmp)" ] || fail "left in TMPDIR: $(ls -A tmp)"
# Without --long the size rule says where a longer text is read.
"$MORSEMID" --print - < LONG.TXT >/dev/null 2>err; status=$?
[ "$status" = 255 ] && grep -q -- "--long reads up to 1 GiB" err || fail "long standard input: $status $(cat err)"

# A resize while the pipe is full is no write error: a slow reader gets
# every byte, with SIGWINCH every 10 ms.
head -c 100000 /dev/urandom | base64 -w 60 | head -c 100000 > BIG.TXT
"$MORSEMID" --print --long BIG > expected.txt
mkfifo slow
python3 -c '
import sys, time
with open(sys.argv[1], "rb") as pipe, open(sys.argv[2], "wb") as out:
    while True:
        piece = pipe.read1(2048) if hasattr(pipe, "read1") else pipe.read(2048)
        if not piece:
            break
        out.write(piece)
        time.sleep(0.002)
' slow got.txt &
reader=$!
"$MORSEMID" --print --long BIG > slow &
pid=$!
while kill -0 "$pid" 2>/dev/null; do kill -WINCH "$pid" 2>/dev/null; sleep 0.01; done
wait "$pid"; status=$?
wait "$reader"
[ "$status" = 0 ] || fail "--print with SIGWINCH gave $status"
cmp -s expected.txt got.txt || fail "--print with SIGWINCH lost bytes ($(stat -c %s got.txt) of $(stat -c %s expected.txt))"

# SIGTERM while a write waits on a full pipe: 128 + 15, and no write
# error, whether the signal finds the write blocked or part-way.
for args in "--print --long BIG" "--wpm 20 --long --format wav -o - BIG" \
            "--wpm 20 --long --format ogg -o - BIG"; do
  rm -f stuck
  mkfifo stuck
  sleep 5 < stuck &
  holder=$!
  # shellcheck disable=SC2086
  "$MORSEMID" $args > stuck 2>err &
  pid=$!
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid"; status=$?
  kill "$holder" 2>/dev/null
  [ "$status" = 143 ] || fail "SIGTERM during a blocked write of $args gave $status: $(cat err)"
  [ -s err ] && fail "SIGTERM during a blocked write of $args said: $(cat err)"
done

# The standard input and the standard output as terminals are refused.
start_program --print -
[ "$(wait_exit)" = 2 ] || fail "- with a terminal as standard input did not give 2"
grep -q "standard input is a terminal" "$WORK/stderr" || fail "terminal input: $(cat "$WORK/stderr")"
start_program --wpm 20 --text PARIS --format wav -o -
[ "$(wait_exit)" = 2 ] || fail "-o - onto a terminal did not give 2"
grep -q "standard output is a terminal" "$WORK/stderr" || fail "terminal output: $(cat "$WORK/stderr")"

finish
