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

# start_writing_big WHAT: the screens convert BIG.TXT to Ogg Vorbis at 20
# WPM; returns once the output is being written (a failure naming WHAT if
# it never is; the checks after it go on).
start_writing_big() {
  local i
  start_program --format ogg BIG
  wait_for "Caratteri p.m." || true
  send Up Enter
  wait_for "( 2÷20 )" || true
  send 2 0 Enter
  for ((i = 0; i < 200; i++)); do
    writing_output "$DIR" BIG.OGG && return 0
    sleep 0.01
  done
  fail "$1: the conversion never began"
}

# A terminal closed while a conversion runs, its hangup never reaching the
# program (started with SIGHUP ignored, as under nohup): the lost terminal
# stops the conversion as a hangup does, 129, with the earlier output as it
# was and no temporary file.
new_dir
{ yes "CQ DE TEST PARIS 0123 HELLO MORSE" || true; } | head -c 2500 > "$DIR/BIG.TXT"
echo "earlier" > "$DIR/BIG.OGG"
real_program=$MORSEMID
MORSEMID="$WORK/ignoring-hangups.sh"
cat > "$MORSEMID" <<SCRIPT
#!/usr/bin/env bash
trap '' HUP
"$real_program" "\$@"
echo \$? > "$WORK/lost.status"
SCRIPT
chmod +x "$MORSEMID"
rm -f "$WORK/lost.status"
start_writing_big "a lost terminal"
sleep 0.3
tmux -L "$SOCKET" kill-server
for ((i = 0; i < 100; i++)); do
  [ -s "$WORK/lost.status" ] && break
  sleep 0.05
done
[ "$(cat "$WORK/lost.status" 2>/dev/null)" = 129 ] ||
  fail "a lost terminal ended with $(cat "$WORK/lost.status" 2>/dev/null || echo nothing)"
[ "$(cat "$DIR/BIG.OGG")" = "earlier" ] || fail "a lost terminal let BIG.OGG be replaced"
leftover=$(ls -A "$DIR" | grep '^\.' || true)
[ -z "$leftover" ] || fail "a lost terminal left $leftover"
MORSEMID=$real_program

# A crash while the screens write a file (sent from outside here, as a
# codec's fault would come): the temporary file is removed and the terminal
# restored from the signal's handler, the earlier output stays, and the
# signal still ends the program (128 + its number).
for sig in SEGV BUS FPE ILL ABRT; do
  new_dir
  { yes "CQ DE TEST PARIS 0123 HELLO MORSE" || true; } | head -c 2500 > "$DIR/BIG.TXT"
  echo "earlier" > "$DIR/BIG.OGG"
  start_writing_big "SIG$sig"
  kill -s "$sig" "$(program_pid)" 2>/dev/null || fail "SIG$sig: no program to signal"
  expect_exit $((128 + $(kill -l "$sig")))
  expect_screen_restored
  [ "$(cat "$DIR/BIG.OGG")" = "earlier" ] || fail "SIG$sig let BIG.OGG be replaced"
  leftover=$(ls -A "$DIR" | grep '^\.' || true)
  [ -z "$leftover" ] || fail "SIG$sig left $leftover"
  grep -q "^morsemid: internal error: " "$WORK/stderr" || fail "SIG$sig: said $(cat "$WORK/stderr")"
  [ "$(wc -l < "$WORK/stderr")" = 1 ] || fail "SIG$sig: said more than one line: $(cat "$WORK/stderr")"
done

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

# The notice says how to leave, and each of its ways leaves from there: Esc
# and q with 0, Ctrl+C with 130, the terminal restored and nothing left.
for way in Escape q C-c; do
  new_dir
  cp "$SAMPLES/PARIS.TXT" "$DIR/"
  start_program --size 60x20
  wait_for "press Esc, q or Ctrl+C to" || true
  send "$way"
  expect_exit "$([ "$way" = C-c ] && echo 130 || echo 0)" 5
  expect_screen_restored
  [ "$(ls -A "$DIR")" = "PARIS.TXT" ] || fail "$way on a small terminal left files: $(ls -A "$DIR")"
done

finish
