#!/usr/bin/env bash
# --koch auto as a learner meets it: lesson 1 with a fresh history, the
# next lesson after a copy of 100 % of 25 groups, the same one after a copy
# under the pass mark; the screens name the lesson and the one coming, the
# summary says why; a history with a line that is not its own counts the
# rest, with one warning naming the line.
source "$(dirname "$0")/lib.sh" "$@"
# The copies are heard through the test sound server.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"

new_dir
data=$DIR/data
history=$data/morsemid/history.tsv
lesson() {
  (cd "$DIR" && XDG_DATA_HOME=$data "$MORSEMID" --koch auto --print --count 25 --group-size 1 "$@" \
    >morse 2>summary)
}
# The groups a lesson of the same options keys: its key, on standard error
# before the summary.
groups_of() { lesson --seed "$1" && grep -v '^morsemid:' "$DIR/summary" | tr '\n' ' ' | sed 's/ $//'; }

# A fresh history: lesson 1, K and M.
lesson --seed 5 || fail "--koch auto --print gave $?"
grep -qxF "morsemid: KOCH 1, the first lesson, no Koch lesson copied yet, not weighted: the last 10 sessions missed none of its characters" \
  "$DIR/summary" || fail "fresh summary: $(cat "$DIR/summary")"
grep -v '^morsemid:' "$DIR/summary" | grep -qv '^[KM]$' && fail "lesson 1 keys more than K and M: $(cat "$DIR/summary")"

# Copied while it sounds, all 25 groups right: lesson 2 comes next.
text=$(groups_of 5)
start_program --env XDG_DATA_HOME="$data" --koch auto --copy --wpm 60 --count 25 --group-size 1 --seed 5
wait_for "Scrivi ciò che senti" || true
screen_text | sed -n 2p | grep -qxF " Lezione 1 di Koch, scelta dallo storico: nuovo segno M" ||
  fail "the copy screen does not name the lesson: $(screen_text)"
send -l "$text"
wait_for "Scrivi ciò che hai sentito" 20 || true
send Enter
wait_for "Precisione: 100 % (25 segni giusti su 25)" || true
screen_text | sed -n 21p | grep -qxF " Prossima lezione: 2, aggiunge U" || fail "no lesson coming: $(screen_text)"
send Space
expect_exit 0
grep -qxF "morsemid: KOCH 1, the first lesson, no Koch lesson copied yet, not weighted: the last 10 sessions missed none of its characters; lesson 2 next: adds U" \
  "$WORK/stderr" || fail "the copy's summary: $(cat "$WORK/stderr")"
tail -n 1 "$history" | grep -qE $'\tKOCH 1\t60 WPM\t100\t\tcopy\t1\t25\t' || fail "history: $(cat -A "$history")"

lesson --seed 6
grep -qF "morsemid: KOCH 2, after 100 % of 25 groups of lesson 1" "$DIR/summary" || fail "after the pass: $(cat "$DIR/summary")"
grep -v '^morsemid:' "$DIR/summary" | grep -q U || fail "lesson 2 without its new sign U: $(cat "$DIR/summary")"

# A copy under 90 %: three U of the 25 groups typed as E (88 %). Lesson 2
# stays, and its misses weight the next one.
text=$(groups_of 7)
wrong=$(sed 's/U/E/; s/U/E/; s/U/E/' <<<"$text")
[ "$(tr -cd E <<<"$wrong" | wc -c)" -ge "$(($(tr -cd E <<<"$text" | wc -c) + 3))" ] ||
  fail "the lesson holds fewer than three U to miss: $text"
start_program --env XDG_DATA_HOME="$data" --koch auto --copy --wpm 60 --count 25 --group-size 1 --seed 7
wait_for "Lezione 2 di Koch, scelta dallo storico: nuovo segno U" || true
wait_for "Scrivi ciò che hai sentito" 20 || true
send -l "$wrong"
send Enter
wait_for "Precisione: 88 % (22 segni giusti su 25)" || true
screen_text | sed -n 21p | grep -qxF " Prossima lezione: ancora la 2; si passa con il 90 % di almeno 25 gruppi." ||
  fail "the lesson again: $(screen_text)"
send Space
expect_exit 0
grep -qF "; lesson 2 again next: 90 % of at least 25 groups moves on" "$WORK/stderr" || fail "the copy's summary: $(cat "$WORK/stderr")"

lesson --seed 8
grep -qxF "morsemid: KOCH 2, again: 88 % of 25 groups of lesson 2, 90 % of 25 moves on, weighted to U, missed most in the last 10 sessions" \
  "$DIR/summary" || fail "under the pass mark: $(cat "$DIR/summary")"
# A lower mark moves on after the same copy.
lesson --seed 8 --pass 88
grep -qF "morsemid: KOCH 3, after 88 % of 25 groups of lesson 2" "$DIR/summary" || fail "--pass 88: $(cat "$DIR/summary")"

# A line that is not the history's: passed over with one warning naming it,
# and the rest still counts.
lines=$(wc -l <"$history")
printf 'half a line from a full dis' >>"$history"
printf '\n2026-12-25T01:30:00Z\tKOCH 9\t20 WPM\tninety\t\tcopy\t9\t25\t\n' >>"$history"
lesson --seed 9 || fail "a corrupt history stopped the lesson"
[ "$(grep -c warning "$DIR/summary")" = 1 ] || fail "not one warning: $(cat "$DIR/summary")"
grep -qxF "morsemid: warning: --koch auto: $history: lines $((lines + 1)) and $((lines + 2)) are not records of the history: they were passed over" \
  "$DIR/summary" || fail "corrupt line warning: $(cat "$DIR/summary")"
grep -qF "morsemid: KOCH 2, again:" "$DIR/summary" || fail "the rest of the history did not count: $(cat "$DIR/summary")"
# --weak alone warns the same way.
(cd "$DIR" && XDG_DATA_HOME=$data "$MORSEMID" --koch 2 --weak --print --seed 1 >/dev/null 2>weak) ||
  fail "--weak with a corrupt history gave $?"
[ "$(grep -c warning "$DIR/weak")" = 1 ] || fail "--weak: not one warning: $(cat "$DIR/weak")"
grep -qF "morsemid: KOCH 2, weighted to U, missed most in the last 10 sessions" "$DIR/weak" ||
  fail "--weak summary: $(cat "$DIR/weak")"

# --pass only where a copy of a Koch lesson is judged by it.
set +e
(cd "$DIR" && "$MORSEMID" --koch 3 --pass 80 --print >/dev/null 2>err); status=$?
set -e
[ "$status" = 2 ] || fail "--pass without --koch auto or --copy gave $status"
grep -qF "morsemid: --pass is the mark a copy of a Koch lesson passes at" "$DIR/err" || fail "--pass message: $(cat "$DIR/err")"

finish
