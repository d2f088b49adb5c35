#!/usr/bin/env bash
# --stats: the history's sessions and signs with block charts in a UTF-8
# locale, plain ones in C; --svg FILE a well-formed SVG chart with a bar
# per session and per sign; an empty or missing history one plain line.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
export XDG_DATA_HOME=$DIR/data
history=$DIR/data/morsemid/history.tsv

set +e
out=$("$MORSEMID" --stats 2>err); status=$?
[ "$status" = 0 ] || fail "--stats without a history gave $status"
[ "$out" = "No sessions in the history yet ($history)." ] || fail "without a history: '$out'"
[ -s err ] && fail "without a history, standard error: $(cat err)"
set -e

# A history of each kind of line: of five columns, a copy check, a drill.
mkdir -p "$DIR/data/morsemid"
{
  printf 'date\tsource\tspeed\taccuracy\terrors\tkind\tlesson\tgroups\tsigns\ttimes\n'
  printf '2026-12-20T10:00:00Z\tNOTES.TXT\t15 WPM\t75\tB:2\n'
  printf '2026-12-21T10:00:00Z\t--koch\t20 WPM, Farnsworth 15\t92\tM:1\tcopy\t1\t25\tK:60/60 M:65/64\n'
  printf '2026-12-22T10:00:00Z\t--koch\t20 WPM, Farnsworth 15\t81\tR:3\tcopy\t2\t25\tK:40/40 M:40/40 R:30/27\n'
  printf '2026-12-23T10:00:00Z\t--drill\t20 WPM to 22 WPM\t90\tR:1\tdrill\t2\t10\tK:4/4 M:3/3 R:3/2\tK:300,320 M:410 R:650,700,900\n'
} > "$history"

set +e
"$MORSEMID" --stats >out 2>err; status=$?
set -e
[ "$status" = 0 ] || fail "--stats gave $status: $(cat err)"
for date in "2026-12-20 10:00" "2026-12-21 10:00" "2026-12-22 10:00" "2026-12-23 10:00"; do
  grep -q "^  $date" out || fail "the session of $date is not listed"
done
grep -q "drill .* 20 WPM to 22 WPM .* 90 %  ██████████████████$" out || fail "the drill's line: $(cat out)"
grep -q "^  R  .*29/33 .* 87 %  █████████████████▍ .*0.70 s$" out || fail "R's line: $(cat out)"
grep -q "lesson  2  ██$" out || fail "the Koch lesson's chart: $(cat out)"
[ -s err ] && fail "--stats warned: $(cat err)"

# A locale that is not UTF-8: the same in ASCII.
LC_ALL=C "$MORSEMID" --stats >plain 2>err
LC_ALL=C grep -q '[^ -~]' plain && fail "the C locale's statistics hold bytes that are not ASCII"
grep -q "87 %  ################# " plain || fail "the C locale's bars: $(cat plain)"

# The chart.
set +e
"$MORSEMID" --stats --svg s.svg >out 2>err; status=$?
set -e
[ "$status" = 0 ] || fail "--stats --svg gave $status: $(cat err)"
[ "$(cat out)" = "s.svg: the chart of 4 sessions and 3 signs" ] || fail "--svg said '$(cat out)'"
if have xmllint; then
  xmllint --noout s.svg 2>err || fail "s.svg is not well-formed: $(cat err)"
  bars() { xmllint --xpath "count(//*[local-name()='g'][@id='$1']/*[local-name()='rect'][@class='bar'])" s.svg; }
  [ "$(bars sessions)" = 4 ] || fail "$(bars sessions) bars of sessions"
  [ "$(bars signs)" = 3 ] || fail "$(bars signs) bars of signs"
  labels=$(xmllint --xpath "//*[local-name()='g'][@id='sessions']/*[@class='value']/text()" s.svg | tr '\n' ' ')
  [ "$labels" = "75 % 92 % 81 % 90 % " ] || fail "the sessions' labels: '$labels'"
fi
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"

# A line that cannot be read: one warning, the rest shown.
printf 'a corrupt line\n' >> "$history"
set +e
"$MORSEMID" --stats >out 2>err; status=$?
set -e
[ "$status" = 0 ] || fail "a corrupt line gave $status"
[ "$(wc -l <err)" = 1 ] && grep -q "line 6" err || fail "the warning of the corrupt line: $(cat err)"
grep -q "^  2026-12-23 10:00" out || fail "the rest is not shown beside a corrupt line"

finish
