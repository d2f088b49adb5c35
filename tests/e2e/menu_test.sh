#!/usr/bin/env bash
# The menu path in a real terminal: the .TXT files of the directory, the
# arrow keys, the speed box in CPM, and the file of the entry picked.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cp "$SAMPLES"/*.TXT "$SAMPLES"/*.txt "$DIR/"
mkdir "$DIR/folder.txt"
echo "not listed" > "$DIR/readme.md"
start_program
wait_for "Scegli con" || true
screen=$(screen_text)
grep -q "  1  PANGRAM.TXT" <<<"$screen" || fail "first entry missing"
grep -q "folder.txt" <<<"$screen" && fail "a directory was listed"
grep -q "readme.md" <<<"$screen" && fail "a file that is not .TXT was listed"
send Down
sleep 0.3
send Enter
wait_for "Caratteri p.m." || true
send Enter
wait_for "( 10÷100 )" || true
send 6 0 Enter
wait_for "Creato File.MID" || true
send Enter
expect_exit 0
[ -f "$DIR/PARIS.MID" ] || fail "the second entry (PARIS.TXT) was not converted: $(ls "$DIR")"
(cd "$WORK" && cp "$SAMPLES/PARIS.TXT" . && "$MORSEMID" --cpm 60 PARIS.TXT >/dev/null)
cmp -s "$DIR/PARIS.MID" "$WORK/PARIS.MID" || fail "menu and batch files differ"

# Esc in the menu: a cleared screen, exit 0, nothing written.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program
wait_for "PARIS.TXT" || true
send Escape
expect_exit 0
[ "$(ls "$DIR")" = "PARIS.TXT" ] || fail "Esc in the menu wrote files: $(ls "$DIR")"

# Esc in the speed box: exit 0 and no output file of any name.
new_dir
cp "$SAMPLES/PARIS.TXT" "$DIR/"
start_program
wait_for "PARIS.TXT" || true
send Enter
wait_for "Caratteri p.m." || true
send Escape
expect_exit 0
[ "$(ls -A "$DIR")" = "PARIS.TXT" ] || fail "Esc in the speed box wrote files: $(ls -A "$DIR")"

# No .TXT file: the notice, a pause of about two seconds, exit 0.
new_dir
start_program
wait_for "Nessun  file.TXT" || true
expect_exit 0 5

# Control characters in a file name show as the PC's glyphs in the menu,
# and the entry still converts its own file.
new_dir
printf 'E\n' > "$DIR/"$'A\e]2;PWNED\aB.TXT'
start_program
wait_for "Scegli con" || true
screen_text | grep -qF "  1  A←]2;PWNED•B.TXT" || fail "control characters not shown as glyphs"
[ "$(tmux -L "$SOCKET" display -p '#{pane_title}')" != PWNED ] || fail "a file name changed the title"
send Enter
wait_for "Caratteri p.m." || true
send Escape
expect_exit 0

finish
