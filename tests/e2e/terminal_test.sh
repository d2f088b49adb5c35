#!/usr/bin/env bash
# The terminal around the program: Ctrl+C and signals restore it and leave
# no file behind, a small terminal is asked to grow, and a waiting program
# uses no CPU.
source "$(dirname "$0")/lib.sh" "$@"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Ctrl+C in the menu ends at once with 130.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program
wait_for "PARIS.TXT" || true
send C-c
expect_exit 130

# Waiting for a key costs nothing: the CPU time stays near zero.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program PARIS
wait_for "Caratteri p.m." || true
pid=$(program_pid)
if [ -n "$pid" ]; then
  before=$(cpu_ticks "$pid")
  sleep 3
  after=$(cpu_ticks "$pid")
  # clock ticks are 1/100 s: more than 0.05 s in 3 s is not idle
  [ $((after - before)) -le 5 ] || fail "used $((after - before)) ticks of CPU while idle"
else
  fail "no morsemid process found"
fi
# SIGTERM in the speed box: 143, the terminal restored, nothing left behind.
kill -TERM "$pid" 2>/dev/null || true
expect_exit 143
expect_screen_restored
[ "$(ls -A "$DIR")" = "PARIS.TXT" ] || fail "files left after SIGTERM: $(ls -A "$DIR")"

# SIGHUP (the terminal closed) ends it too.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program
wait_for "PARIS.TXT" || true
kill -HUP "$(program_pid)" 2>/dev/null || true
expect_exit 129

# Every signal that would end the program ends it as SIGTERM does, on the
# menu: 128 + the signal's number, the terminal's modes, screen and cursor
# as they were, nothing written.
for sig in USR1 USR2 ALRM VTALRM PROF PIPE XCPU IO PWR QUIT INT RTMIN RTMAX; do
  new_dir
  cp "$SAMPLES/PARIS.TXT" "$DIR/"
  start_program
  wait_for "PARIS.TXT" || true
  kill -s "$sig" "$(program_pid)" 2>/dev/null || fail "SIG$sig: no program to signal"
  expect_exit $((128 + $(kill -l "$sig")))
  expect_screen_restored
  [ "$(ls -A "$DIR")" = "PARIS.TXT" ] || fail "SIG$sig left files: $(ls -A "$DIR")"
done

# A terminal smaller than 80 x 25: one line asks for more room; once the
# window grows the screen is drawn.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program --size 70x20
wait_for "80 x 25" || true
tmux -L "$SOCKET" resize-window -x 80 -y 25 2>/dev/null || tmux -L "$SOCKET" resize-pane -x 80 -y 25
wait_for "PARIS.TXT" || true
send Escape
expect_exit 0

finish
