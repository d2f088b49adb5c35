#!/usr/bin/env bash
# Figures for bench/README.md on long texts (--long), measured side by side in
# one run: the worst case, 10 MB of "$" keyed with --extended (seven
# elements for every byte, the most dots and dashes a byte can give), and
# 10 MB of "." in the standard alphabet (six elements a byte):
#  - time per MB of text, against copying the output with cp;
#  - peak memory (maximum resident set), which must not grow with the text:
#    it is measured for a 1 MB text too, and for 100 MB of "E " (long
#    enough that its file is measured before it is written).
# Usage: bench/long_text.sh [path/to/morsemid]   (default build/morsemid)
# SMALL=1: one round on texts a hundred times smaller, as continuous
# integration runs it to see it work.
set -euo pipefail
binary=$(readlink -f "${1:-build/morsemid}")
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mb=$((1000 * 1000))
if [ "${SMALL:-}" = 1 ]; then
  rounds=1
  mb=$((mb / 100))
fi
head -c $((10 * mb)) /dev/zero | tr '\0' '$' > DOLLARS.TXT
head -c $((10 * mb)) /dev/zero | tr '\0' '.' > POINTS.TXT
head -c $((1 * mb)) /dev/zero | tr '\0' '$' > SHORT.TXT
{ yes 'E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E E' || true; } |
  head -c $((100 * mb)) > HUNDRED.TXT

now() { echo "${EPOCHREALTIME/./}"; }
measure() {  # name, options...
  local name=$1
  shift
  "$binary" "$@" --wpm 20 "$name" >/dev/null 2>&1
  cp "$name.MID" REFERENCE.MID
  local convert_us=0 copy_us=0
  for ((i = 0; i < rounds; i++)); do
    rm -f "$name.MID" COPY.MID
    t0=$(now); "$binary" "$@" --wpm 20 "$name" >/dev/null 2>&1; t1=$(now)
    cp REFERENCE.MID COPY.MID; t2=$(now)
    convert_us=$((convert_us + t1 - t0))
    copy_us=$((copy_us + t2 - t1))
  done
  cmp -s "$name.MID" REFERENCE.MID || { echo "the conversion is not repeatable" >&2; exit 1; }
  local text_bytes midi_bytes peak=""
  text_bytes=$(stat -c %s "$name.TXT")
  midi_bytes=$(stat -c %s "$name.MID")
  if [ -x /usr/bin/time ]; then
    peak=$(/usr/bin/time -f %M "$binary" "$@" --wpm 20 "$name" 2>&1 >/dev/null | tail -1)
  fi
  awk -v c="$convert_us" -v p="$copy_us" -v n="$rounds" -v t="$text_bytes" -v m="$midi_bytes" \
      -v k="$peak" -v name="$name" -v opts="$*" 'BEGIN {
    printf "%s.TXT (%s): %d bytes of text, %d bytes of MIDI; %.1f ms per MB of text, %.2f times cp of the output; peak memory %.1f MiB\n",
           name, opts, t, m, c / n / 1e3 / (t / 1e6), c / p, k / 1024 }'
  rm -f "$name.MID" REFERENCE.MID COPY.MID
}

measure DOLLARS --long --extended
measure POINTS --long
measure SHORT --long --extended
measure HUNDRED --long
