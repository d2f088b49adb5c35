#!/usr/bin/env bash
# QSOs made to order: the kind required, the key file holding the text,
# the same QSOs and the same sound from the same seed.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
set +e

"$MORSEMID" --qso contest --count 5 --seed 1 --wpm 25 -o a.wav >out 2>err || fail "contest: $(cat err)"
grep -q "^QSO CONTEST -> a.wav" out || fail "summary: $(cat out)"
[ "$(grep -c '^CQ TEST ' a.key.txt)" -eq 5 ] || fail "not five contest QSOs: $(cat a.key.txt)"
[ "$(grep -cE '^[A-Z/]*[0-9][A-Z0-9/]* 5NN [0-9T]{3}$' a.key.txt)" -eq 5 ] || fail "not five exchanges sent: $(cat a.key.txt)"
[ "$(grep -cE '^TU 5NN [0-9T]{3}$' a.key.txt)" -eq 5 ] || fail "not five exchanges received: $(cat a.key.txt)"
"$MORSEMID" --qso contest --count 5 --seed 1 --wpm 25 -o b.wav >/dev/null 2>&1
cmp -s a.key.txt b.key.txt || fail "the same seed gave other QSOs"
cmp -s a.wav b.wav || fail "the same seed gave another sound"

"$MORSEMID" --qso ragchew --seed 2 --wpm 30 -o r.mp3 >out 2>err || fail "ragchew: $(cat err)"
for part in "RST [1-5][1-9][1-9]" "NAME [A-Z]+" "QTH [A-Z]+" "<SK>"; do
  grep -qE "$part" r.key.txt || fail "the ragchew lacks $part: $(cat r.key.txt)"
done
# Five QSOs without --count, the prosigns keyed (nothing left out).
[ "$(grep -c '^CQ CQ CQ DE' r.key.txt)" -eq 5 ] || fail "not five ragchews by default"
grep -q "left out" err && fail "signs were left out of the QSOs: $(cat err)"
"$MORSEMID" --qso pota --count 2 --seed 3 --print >out 2>key || fail "pota: $(cat key)"
grep -qE "5NN 5NN [A-Z]+-[0-9]{4}" key || fail "no park reference: $(cat key)"

# The kind is required, and one of the three.
"$MORSEMID" --qso --count 2 --print >out 2>err
[ $? -eq 2 ] || fail "--qso without a kind did not end with 2"
"$MORSEMID" --qso dxpedition --print >out 2>err
[ $? -eq 2 ] || fail "--qso dxpedition did not end with 2"
grep -q "ragchew, contest or pota" err || fail "the kinds are not named: $(cat err)"
"$MORSEMID" --qso contest --calls --print >out 2>err
[ $? -eq 2 ] || fail "--qso with --calls did not end with 2"

finish
