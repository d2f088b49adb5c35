#!/usr/bin/env bash
# Figures for bench/README.md, measured side by side in one run:
#  1. the worst-case batch conversion (32 767 points: 196 602 dots and
#     dashes, a 1 966 094-byte file) against copying that file with cp;
#  2. its peak memory and the number of write calls it makes;
#  3. the bytes the terminal receives for one Down key in the menu.
# Usage: bench/run.sh [path/to/morsemid]   (default build/morsemid)
# SMALL=1: one round, as continuous integration runs it to see it work.
set -euo pipefail
binary=$(readlink -f "${1:-build/morsemid}")
rounds=${ROUNDS:-30}
[ "${SMALL:-}" = 1 ] && rounds=1
work=$(mktemp -d)
socket="morsemid-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

head -c 32767 /dev/zero | tr '\0' '.' > WORST.TXT
"$binary" --wpm 20 WORST >/dev/null
size=$(stat -c %s WORST.MID)
echo "worst case: WORST.MID is $size bytes"

# Both sides write a new file; the clock is read without starting a process.
now() { echo "${EPOCHREALTIME/./}"; }
cp WORST.MID REFERENCE.MID
convert_us=0 copy_us=0
for ((i = 0; i < rounds; i++)); do
  rm -f WORST.MID COPY.MID
  t0=$(now); "$binary" --wpm 20 WORST >/dev/null; t1=$(now)
  cp REFERENCE.MID COPY.MID; t2=$(now)
  convert_us=$((convert_us + t1 - t0))
  copy_us=$((copy_us + t2 - t1))
done
cmp -s WORST.MID REFERENCE.MID || { echo "the conversion is not repeatable" >&2; exit 1; }
awk -v c="$convert_us" -v p="$copy_us" -v n="$rounds" 'BEGIN {
  printf "conversion / cp time ratio over %d rounds (new files): %.2f (conversion %.1f ms, cp %.1f ms a round)\n",
         n, c / p, c / n / 1e3, p / n / 1e3 }'
# Replacing an existing file waits for its new bytes to reach the disk.
replace_us=0
for ((i = 0; i < rounds; i++)); do
  t0=$(now); "$binary" --wpm 20 WORST >/dev/null; t1=$(now)
  replace_us=$((replace_us + t1 - t0))
done
awk -v r="$replace_us" -v n="$rounds" 'BEGIN {
  printf "replacing an existing WORST.MID: %.1f ms a round\n", r / n / 1e3 }'

if [ -x /usr/bin/time ]; then
  peak=$(/usr/bin/time -f %M "$binary" --wpm 20 WORST 2>&1 >/dev/null | tail -1)
  echo "peak memory (maximum resident set): $((peak / 1024)) MiB ($peak KiB)"
fi
if command -v strace >/dev/null; then
  writes=$(strace -f -e trace=write,pwrite64,writev -o "$work/trace" "$binary" --wpm 20 WORST >/dev/null 2>&1;
           grep -cE '^[0-9]+ +(write|pwrite64|writev)\(' "$work/trace" || true)
  echo "write system calls for the worst case: $writes"
fi

# One Down key in the menu: the bytes sent to the terminal, read through a
# pipe on the tmux pane.
if command -v tmux >/dev/null; then
  mkdir menu && for n in $(seq 1 30); do echo "text $n" > "menu/FILE$(printf %02d "$n").TXT"; done
  printf 'set -g status off\n' > "$work/tmux.conf"
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 \
    "cd $work/menu && LANG=C.UTF-8 TERM=xterm-256color $binary"
  for _ in $(seq 100); do tmux -L "$socket" capture-pane -p | grep -q "Scegli" && break; sleep 0.05; done
  sleep 0.3
  tmux -L "$socket" pipe-pane -o "cat > $work/down.bytes"
  sleep 0.2
  tmux -L "$socket" send-keys Down
  sleep 0.5
  tmux -L "$socket" pipe-pane
  echo "bytes sent to the terminal for one Down key in the menu: $(stat -c %s "$work/down.bytes")"
  tmux -L "$socket" send-keys Escape
fi
