#!/usr/bin/env bash
# The progress line of a batch conversion on a terminal narrower than the
# line: it is cut to the width, read anew at every update, so it never
# wraps and never leaves old lines behind, also when the window is made
# narrower while it runs; it is erased at the end.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
{ yes "CQ DE TEST PARIS 0123 HELLO MORSE" || true; } | head -c 3000 > "$DIR/BIG.TXT"
real_program=$MORSEMID
# The progress line goes to standard error when it is the terminal.
MORSEMID="$WORK/on-the-terminal.sh"
cat > "$MORSEMID" <<SCRIPT
#!/usr/bin/env bash
exec "$real_program" "\$@" 2>/dev/tty
SCRIPT
chmod +x "$MORSEMID"
start_program --size 40x10 --wpm 20 --format ogg BIG
# Narrowed once the conversion has begun, before its line first shows
# (half a second in): a width kept from the start would wrap.
for ((i = 0; i < 200; i++)); do
  writing_output "$DIR" BIG.OGG && break
  sleep 0.01
done
tmux -L "$SOCKET" resize-window -x 12 -y 10
shown=0
for ((i = 0; i < 400; i++)); do
  [ -s "$WORK/status" ] && break
  screen=$(screen_text)
  rows=$(grep -c "%" <<<"$screen" || true)
  [ "$rows" -le 1 ] || fail "the progress line took $rows rows: $screen"
  if [ "$rows" = 1 ]; then
    shown=$((shown + 1))
    line=$(grep "%" <<<"$screen")
    [ "${#line}" -le 11 ] || fail "the progress line reached the last column: '$line'"
  fi
  sleep 0.05
done
[ "$shown" -ge 3 ] || fail "the progress line was shown only $shown times"
expect_exit 0 30
screen_text | grep -q "%" && fail "the progress line stayed: $(screen_text)"
MORSEMID=$real_program

finish
