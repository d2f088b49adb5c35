#!/usr/bin/env bash
# The speed entry in a real terminal: a speed above the limit, an entry that
# is not a number, and one in range.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program PARIS
wait_for "Caratteri p.m." || true
send Up Enter
wait_for "( 2÷20 )" || true
send 2 5 Enter
wait_for "Velocità da 2 a 20 WPM" || true
[ "$(screen_text | sed -n 1p)" = "Velocità da 2 a 20 WPM" ] || fail "message not alone on row 1"
send a b c Enter
wait_for "Redo from start" || true
[ "$(screen_text | sed -n 8p)" = "Redo from start" ] || fail "'Redo from start' not two rows below the entry"
send 1 5 Enter
wait_for "Creato File.MID" || true
send q
expect_exit 0
[ -f "$DIR/PARIS.MID" ] || fail "no PARIS.MID"
# The label digits of the header: " [15 WPM] " at offset 55.
label=$(dd if="$DIR/PARIS.MID" bs=1 skip=55 count=10 2>/dev/null)
[ "$label" = " [15 WPM] " ] || fail "speed label '$label'"

# Esc typed quickly between digits, in one burst: Esc erases the entry and
# the digits after it count; the program has no Alt keys to swallow them.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program PARIS
wait_for "Caratteri p.m." || true
send Up Enter
wait_for "( 2÷20 )" || true
send -l $'55\e12\r'
wait_for "Creato File.MID" || true
send q
expect_exit 0
label=$(dd if="$DIR/PARIS.MID" bs=1 skip=55 count=10 2>/dev/null)
[ "$label" = " [12 WPM] " ] || fail "55, Esc, 12 in one burst gave the speed label '$label'"

finish
