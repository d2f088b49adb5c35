#!/usr/bin/env bash
# Generated lessons from the real binary: a seed's lesson byte for byte
# again in every format, the Koch lesson's characters and their weights,
# callsigns of the prefix table's shape, minutes of playing time, captions
# that ffmpeg reads, and every bad lesson or caption option refused with
# status 2 and nothing written.
source "$(dirname "$0")/lib.sh" "$@"
TABLE="$(dirname "$SAMPLES")/convert/lessons/itu_prefixes.tsv"

new_dir
cd "$DIR"

# The same seed: the same bytes (MIDI, WAV, FLAC, MP3), the same decoded
# samples (Ogg Vorbis, Ogg Opus), the same key.
for format in mid wav flac mp3 ogg opus; do
  for run in a b; do
    "$MORSEMID" --koch 5 --count 100 --seed 7 --wpm 20 -o "$run.$format" >/dev/null ||
      fail "--koch 5 into $run.$format failed"
  done
  case $format in
    ogg | opus)
      cmp -s <(ffmpeg -v error -i "a.$format" -f s16le -) <(ffmpeg -v error -i "b.$format" -f s16le -) ||
        fail "the samples of two $format files of seed 7 differ" ;;
    *) cmp -s "a.$format" "b.$format" || fail "two $format files of seed 7 differ" ;;
  esac
  cmp -s a.key.txt b.key.txt || fail "two keys of seed 7 differ"
done
[ "$(wc -l <a.key.txt)" = 100 ] || fail "the key has $(wc -l <a.key.txt) lines, not 100"
grep -qvE '^[KMURES]{5}$' a.key.txt && fail "a group of the key is not five of K M U R E S"

# Over 10 000 groups the newest, S, comes 1.6 to 2.4 times as often as each
# of the others.
"$MORSEMID" --koch 5 --count 10000 --seed 7 --print 2>key >/dev/null || fail "--print of 10 000 groups"
fold -w1 key | sort | uniq -c | awk '
  { count[$2] = $1 }
  END {
    for (c in count) if (c != "S" && (count["S"] / count[c] < 1.6 || count["S"] / count[c] > 2.4)) bad = bad " " c
    if (length(count) != 6 || bad != "") { print "weights:" bad; exit 1 }
  }' || fail "the newest character is not about twice as frequent"

# Callsigns: each starts with a prefix of the table and ends with one to
# three letters, and the optional suffix.
out=$("$MORSEMID" --calls --count 50 --wpm 25 -o calls.mp3) || fail "--calls failed"
grep -q "^CALLS -> calls.mp3: MP3, 25 WPM, .*, key calls.key.txt, seed [0-9]*$" <<<"$out" ||
  fail "summary of --calls: $out"
[ "$(wc -l <calls.key.txt)" = 50 ] || fail "not 50 callsigns"
prefixes=$(grep -v '^#' "$TABLE" | cut -f1 | paste -sd'|')
bad=$(grep -vE "^($prefixes)[A-Z0-9/]*[A-Z]{1,3}(/P|/M|/QRP|/MM)?$" calls.key.txt || true)
[ -z "$bad" ] || fail "callsigns of the wrong shape: $bad"

# Two minutes at 20 WPM, within one group (of at most 5 x 19 + 4 x 3 + 7
# units of 60 ms).
"$MORSEMID" --groups --minutes 2 --wpm 20 -o two.wav >/dev/null || fail "--minutes 2 failed"
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 two.wav)
awk -v s="$seconds" 'BEGIN { exit !(s >= 120 - 6.84 && s <= 120 + 6.84) }' ||
  fail "--minutes 2 played $seconds seconds"

# Spoken, the answer counts in the minutes: one minute within a group and
# its speech (at most 3 s) of 60 s.
"$MORSEMID" --groups --minutes 1 --wpm 20 --speak -o spoken.wav >/dev/null || fail "--speak failed"
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 spoken.wav)
awk -v s="$seconds" 'BEGIN { exit !(s >= 60 - 6.84 - 3 && s <= 60 + 6.84 + 3) }' ||
  fail "--minutes 1 --speak played $seconds seconds"
# Into a pipe the same bytes as into a file, the speech counted first.
"$MORSEMID" --koch 5 --count 5 --seed 7 --wpm 20 --speak -o piped.wav >/dev/null
"$MORSEMID" --koch 5 --count 5 --seed 7 --wpm 20 --speak --format wav -o - --key k.txt 2>/dev/null |
  cmp -s - piped.wav || fail "spoken WAV into a pipe differs from the file"

# --repeat 2: each group twice, the lesson twice as long (the gap that
# closed the first time a word gap, a unit more in all), the key as it
# was, a caption for each time.
"$MORSEMID" --koch 5 --count 10 --seed 7 --wpm 20 -o once.wav >/dev/null || fail "--koch 5 into once.wav"
"$MORSEMID" --koch 5 --count 10 --seed 7 --wpm 20 --repeat 2 -o twice.wav --captions srt >/dev/null ||
  fail "--repeat 2 failed"
once=$(ffprobe -v error -show_entries format=duration -of csv=p=0 once.wav)
twice=$(ffprobe -v error -show_entries format=duration -of csv=p=0 twice.wav)
awk -v a="$once" -v b="$twice" 'BEGIN { d = b - 2 * a - 0.06; exit !(d > -0.01 && d < 0.01) }' ||
  fail "--repeat 2 played $twice seconds against $once"
cmp -s once.key.txt twice.key.txt || fail "the key of --repeat 2 is not the lesson's"
diff <(ffmpeg -v error -i twice.srt -f srt - | grep -E '^[KMURES]{5}$') <(sed p once.key.txt) >/dev/null ||
  fail "the captions of --repeat 2 are not each group twice"

# Captions beside the audio, of a lesson and of a text file, that ffmpeg
# reads as SubRip and WebVTT.
out=$("$MORSEMID" --koch 5 --count 20 --seed 7 --wpm 20 -o cap.mp3 --captions srt) || fail "--captions srt failed"
grep -q "captions cap.srt, key cap.key.txt$" <<<"$out" || fail "summary with captions: $out"
[ "$(ffmpeg -v error -i cap.srt -f srt - | grep -c -- '-->')" = 20 ] || fail "ffmpeg does not read 20 captions of cap.srt"
diff <(ffmpeg -v error -i cap.srt -f srt - | grep -E '^[KMURES]{5}$') cap.key.txt >/dev/null ||
  fail "the captions are not the key's groups"
cp "$SAMPLES/PARIS.TXT" .
"$MORSEMID" --wpm 20 -o paris.ogg --captions vtt --captions-delay 1 paris >/dev/null || fail "--captions vtt failed"
[ "$(ffmpeg -v error -i paris.vtt -f webvtt - | grep -c -- '-->')" = 2 ] || fail "ffmpeg does not read paris.vtt"
"$MORSEMID" --wpm 20 --format flac --captions lrc paris >/dev/null || fail "--captions lrc failed"
[ "$(head -2 PARIS.LRC)" = "$(printf '[00:00.18]PARIS\n[00:02.76]')" ] || fail "PARIS.LRC: $(head -2 PARIS.LRC)"

# On the screens: no menu, the speed box, the groups echoed as they are
# keyed, the notice naming the key file; the key and the output in place.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program --koch 5 --count 4 --seed 7 -o k.mp3
wait_for "Caratteri p.m." || true
send Up Enter
wait_for "( 2÷20 )" || true
send 2 0 Enter
wait_for "Creato File.MP3, soluzione in k.key.txt" || true
groups=$(paste -sd' ' "$DIR/k.key.txt")
screen_text | grep -qF -- "$groups" || fail "the echo does not show the groups '$groups'"
send q
expect_exit 0
[ -s "$DIR/k.mp3" ] || fail "no k.mp3 from the screens"
[ "$(cat "$WORK/stderr")" = "morsemid: KOCH 5, key k.key.txt" ] || fail "after the screens: $(cat "$WORK/stderr")"

# Bad lessons: status 2, a message, nothing written.
new_dir
cd "$DIR"
printf '### %%%%%%\n' >signs.txt
for args in "--koch 0 --print" "--koch 41 -o x.mid --wpm 20" "--groups --chars #%& --print" \
  "--groups --group-size 0 --print" "--groups --group-size 21 -o x.mid --wpm 20" \
  "--word-list nowhere.txt -o x.mid --wpm 20" "--word-list signs.txt -o x.mid --wpm 20" \
  "--groups --minutes 2 --count 5 -o x.mid --wpm 20" "--koch 5 --wpm 20" "--calls" \
  "--groups --minutes 0 --print" "--koch 5 --seed -1 --print" \
  "--koch 5 --wpm 20 -o x.mid --captions srt" "--koch 5 --print --captions vtt" \
  "--koch 5 --wpm 20 -o x.wav --captions ass" "--koch 5 --wpm 20 -o x.wav --captions-delay 1" \
  "--koch 5 --wpm 20 -o x.wav --captions lrc --captions-delay 61" \
  "--koch 5 --wpm 20 -o x.mid --speak" "--koch 5 --print --speak" "--koch 5 --print --voice en" \
  "--koch 5 --wpm 20 -o x.wav --speak --voice no-such-voice" "--koch 5 --print --repeat 0" \
  "--koch 5 --wpm 20 -o x.wav --repeat 6" "--koch 5 --wpm 20 -o x.mid --repeat two"; do
  # shellcheck disable=SC2086 # the words of each case are its arguments
  "$MORSEMID" $args >out 2>err && fail "$args was accepted"
  status=$?
  [ "$status" = 2 ] || fail "$args gave $status"
  [ -s err ] || fail "$args said nothing"
  [ ! -s out ] || fail "$args wrote on standard output"
  extra=$(ls | grep -vxE 'out|err|signs.txt' || true)
  [ -z "$extra" ] || fail "$args left $extra"
done

# espeak-ng without its data (its voices and phonemes): the message names
# the data and where it was looked for, not the library, and nothing is made.
mkdir no-data
status=0
ESPEAK_DATA_PATH=$PWD/no-data "$MORSEMID" --koch 5 --wpm 20 --speak -o said.wav >out 2>err || status=$?
[ "$status" = 2 ] || fail "--speak without espeak-ng's data gave $status"
grep -qF "morsemid: --speak: espeak-ng's data is missing (not found in $PWD/no-data); install it (Debian: espeak-ng-data)" err ||
  fail "--speak without espeak-ng's data said: $(cat err)"
! grep -q "cannot be loaded" err || fail "--speak without espeak-ng's data blamed the library: $(cat err)"
[ ! -e said.wav ] || fail "--speak without espeak-ng's data left said.wav"

finish
