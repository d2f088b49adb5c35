#!/usr/bin/env bash
# The band's conditions on the command line: refused where nothing sounds,
# named in the summary and in the comment tag, the same samples from the
# same seed, other noise from another; every audio format takes them.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
set +e

words="CQ CQ DE IW0ABC IW0ABC K"
band=(--snr 10 --qsb 0.3 --qrm 2 --qrn 0.2 --chirp 50)

# Nothing sounds: a MIDI file and --print are usage errors, nothing written.
"$MORSEMID" --wpm 20 --text "$words" -o band.mid --snr 10 >out 2>err
[ $? -eq 2 ] || fail "--snr with a MIDI file did not end with 2"
[ ! -e band.mid ] || fail "a MIDI file was written with --snr"
grep -q "band's conditions are heard" err || fail "MIDI with --snr: $(cat err)"
"$MORSEMID" --print --text "$words" --qrm 1 >out 2>err
[ $? -eq 2 ] || fail "--qrm with --print did not end with 2"
[ ! -s out ] || fail "--print printed with --qrm: $(cat out)"
# Values out of range, a colour without noise.
for wrong in "--snr 41" "--snr -16" "--bandwidth 99" "--qsb 3" "--flutter 2" "--qrm 4" "--qrm 1.5" \
             "--qrn 1.1" "--chirp 9" "--noise pink" "--noise grey --snr 3" "--snr ten"; do
  # shellcheck disable=SC2086
  "$MORSEMID" --wpm 20 --text "$words" -o wrong.wav $wrong >out 2>err
  [ $? -eq 2 ] || fail "'$wrong' did not end with 2"
  [ ! -e wrong.wav ] || fail "'$wrong' wrote a file"
done

# The summary names the conditions, the stations and the tone's level.
"$MORSEMID" --wpm 20 --text "$words" -o a.wav "${band[@]}" --seed 1 >out 2>err || fail "band: $(cat err)"
summary=$(cat out)
for part in "SNR 10 dB (white noise)" "QSB 0.3 Hz" "QRN 0.2/s" "chirp 50 Hz" "500 Hz filter" "seed 1" "dBFS"; do
  case "$summary" in *"$part"*) ;; *) fail "the summary lacks '$part': $summary" ;; esac
done
[ "$(grep -o "QRM [-+][0-9]* Hz -\?[0-9.]* dB [0-9]* WPM" out | wc -l)" -eq 2 ] ||
  fail "the summary does not name two stations: $summary"
# The comment tag holds the same.
comment=$(ffprobe -v error -show_entries format_tags=comment -of default=nw=1:nk=1 a.wav)
case "$summary" in *"$comment") ;; *) fail "comment tag '$comment' is not the summary's" ;; esac
[ -n "$comment" ] || fail "no comment tag"

# The same seed, the same file; another seed, other samples.
"$MORSEMID" --wpm 20 --text "$words" -o b.wav "${band[@]}" --seed 1 >/dev/null 2>&1
cmp -s a.wav b.wav || fail "the same seed gave another file"
"$MORSEMID" --wpm 20 --text "$words" -o c.wav "${band[@]}" --seed 2 >/dev/null 2>&1
cmp -s a.wav c.wav && fail "another seed gave the same file"

# Without --seed, the seed the summary names makes the run again: the
# lesson's and the band's alike.
"$MORSEMID" --qso contest --count 2 --wpm 25 -o drawn.wav --snr 5 --qrm 1 >out 2>err || fail "drawn: $(cat err)"
seed=$(grep -o "seed [0-9]*" out | head -1 | cut -d' ' -f2)
[ -n "$seed" ] || fail "no seed in the summary: $(cat out)"
[ "$(grep -o "seed [0-9]*" out | sort -u | wc -l)" -eq 1 ] || fail "two seeds in the summary: $(cat out)"
"$MORSEMID" --qso contest --count 2 --wpm 25 -o again.wav --snr 5 --qrm 1 --seed "$seed" >/dev/null 2>&1
cmp -s drawn.wav again.wav || fail "--seed $seed did not make the same sound again"
cmp -s drawn.key.txt again.key.txt || fail "--seed $seed did not make the same QSOs again"

# Every audio format takes them; the clean file differs from the band's.
for format in wav flac ogg opus mp3; do
  "$MORSEMID" --wpm 20 --text "$words" -o "band.$format" --snr 3 --seed 4 >out 2>err ||
    fail "--snr with $format: $(cat err)"
  "$MORSEMID" --wpm 20 --text "$words" -o "clean.$format" >/dev/null 2>&1
  cmp -s "band.$format" "clean.$format" && fail "the $format file is clean with --snr"
  # Each carries the conditions in its comment tag.
  ffprobe -v error -show_entries format_tags=comment:stream_tags=comment -of default=nw=1:nk=1 \
    "band.$format" | grep -q "SNR 3 dB" || fail "no comment tag in the $format file"
done

finish
