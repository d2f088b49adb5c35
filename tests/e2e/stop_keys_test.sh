#!/usr/bin/env bash
# Ctrl+C and Esc typed while a conversion runs on the screens stop it at
# once, in every format and for a --long text: the earlier output stays as
# it was, no temporary file is left, the terminal is restored; Ctrl+C ends
# with 130, Esc with 0. The moment is random, from the first bytes of the
# temporary file to well into the conversion, drawn from a seed the test
# prints (MORSEMID_TEST_SEED=N draws the same moments again).
source "$(dirname "$0")/lib.sh" "$@"

seed=${MORSEMID_TEST_SEED:-$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
echo "the moments of the keys are drawn from seed $seed (MORSEMID_TEST_SEED=$seed draws them again)"
RANDOM=$seed

# A text of about `bytes` bytes of words.
words() {
  local bytes=$1
  { yes "CQ DE TEST PARIS 0123 HELLO MORSE" || true; } | head -c "$bytes" | tr '\n' ' '
}

# The name's extension for a format.
extension() { [ "$1" = mid ] && echo MID || tr a-z A-Z <<<"$1"; }

stopped_early=0
# stop_once FORMAT KEY STATUS [OPTION...]: converts BIG.TXT over an earlier
# BIG.<EXT> and types KEY at a random moment.
stop_once() {
  local format=$1 key=$2 status=$3
  shift 3
  local ext
  ext=$(extension "$format")
  echo "earlier" > "$DIR/BIG.$ext"
  start_program --format "$format" "$@" BIG
  wait_for "Caratteri p.m." || return 0
  send Up Enter
  wait_for "( 2÷20 )" || return 0
  send 2 0 Enter
  # The conversion has begun once its temporary file is there.
  local i
  for ((i = 0; i < 200; i++)); do
    writing_output "$DIR" "BIG.$ext" && break
    sleep 0.01
  done
  sleep "0.$((RANDOM % 60))"
  local running=no
  writing_output "$DIR" "BIG.$ext" && running=yes
  send "$key"
  expect_exit "$status"
  expect_screen_restored
  # A key may reach a fast conversion (`fast`: MIDI, WAV) only after its
  # file is complete: the completion notice takes it then. Any other
  # conversion outlasts the key by far.
  if echo "earlier" | cmp -s - "$DIR/BIG.$ext"; then
    stopped_early=$((stopped_early + 1))
  elif [ "$running" = yes ] && [ "$fast" = no ]; then
    fail "$format $*: $key replaced the earlier BIG.$ext"
  elif ! cmp -s "$DIR/BIG.$ext" "$DIR/complete.$ext"; then
    fail "$format $*: $key left BIG.$ext neither as it was nor complete"
  fi
  local leftover
  leftover=$(ls -A "$DIR" | grep '^\.' || true)
  [ -z "$leftover" ] || fail "$format $* $key: temporary file left: $leftover"
  [ ! -s "$WORK/stderr" ] || fail "$format $* $key: said $(cat "$WORK/stderr")"
}

# Sizes that keep each conversion going for a few seconds at 20 WPM; a
# MIDI file of the longest text without --long takes a moment only, so
# its keys mostly meet the completion notice. MP3, FLAC and Opus are
# encoded on every core: their texts are longer (FLAC's past 32767 bytes,
# --long).
declare -A size=([mid]=32000 [wav]=60000 [flac]=120000 [ogg]=2500 [opus]=30000 [mp3]=30000)
for format in mid wav flac ogg opus mp3; do
  new_dir
  words "${size[$format]}" > "$DIR/BIG.TXT"
  fast=no
  if [ "$format" = wav ] || [ "$format" = mid ]; then
    fast=yes
    (cd "$DIR" && "$MORSEMID" --wpm 20 --format "$format" --long BIG >/dev/null &&
      mv "BIG.$(extension "$format")" "complete.$(extension "$format")")
  fi
  # WAV and FLAC are written fast: their texts need more than 32767 bytes,
  # --long.
  long=(); { [ "$format" = wav ] || [ "$format" = flac ]; } && long=(--long)
  stop_once "$format" C-c 130 "${long[@]}"
  stop_once "$format" Escape 0 "${long[@]}"
done

# A text past what surely fits in a MIDI file is keyed twice: once to
# measure, once to write. A key stops either pass.
new_dir
words 40000000 > "$DIR/BIG.TXT"
fast=no
for key in C-c Escape C-c Escape; do
  if [ "$key" = C-c ]; then stop_once mid C-c 130 --long; else stop_once mid Escape 0 --long; fi
done

# Most stops must have come while the file was being written, or the test
# has shown nothing.
echo "stopped during a conversion: $stopped_early of 16"
[ "$stopped_early" -ge 12 ] || fail "only $stopped_early of 16 stops came during a conversion"

finish
