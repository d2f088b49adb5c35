#!/usr/bin/env bash
# Batch runs: no screen, one line on success, clear messages and exit
# statuses on failure, nothing left behind.
source "$(dirname "$0")/lib.sh" "$@"

new_dir
cd "$DIR"
cp "$SAMPLES/QSO.TXT" .

out=$("$MORSEMID" --wpm 12 qso)
[ "$?" = 0 ] || fail "batch conversion failed"
grep -q "QSO.MID" <<<"$out" || fail "success line does not name the output: $out"
[ -f QSO.MID ] || fail "QSO.MID missing"

set +e
"$MORSEMID" --wpm 61 QSO 2>err; status=$?
[ "$status" = 2 ] || fail "--wpm 61 gave $status"
grep -q "2 to 60" err || fail "--wpm 61 does not name the range"
"$MORSEMID" --cpm 9 QSO 2>err; status=$?
[ "$status" = 2 ] || fail "--cpm 9 gave $status"
grep -q "10 to 300" err || fail "--cpm 9 does not name the range"
"$MORSEMID" --wpm 5 QSO.DOC 2>err; status=$?
[ "$status" = 2 ] || fail "a refused name gave $status"
"$MORSEMID" --wpm 5 MISSING 2>err; status=$?
[ "$status" = 255 ] || fail "a missing file gave $status"
grep -q "File not found" err || fail "missing file message: $(cat err)"
"$MORSEMID" QSO </dev/null >out 2>err; status=$?
[ "$status" = 2 ] || fail "no terminal gave $status"
grep -q -- "--wpm" err || fail "no terminal message does not suggest --wpm"

# A disk that fills up: the error stop, and the earlier file untouched.
cp QSO.MID before.mid
head -c 30000 /dev/zero | tr '\0' '.' > BIG.TXT
cp QSO.MID BIG.MID
(ulimit -f 100; "$MORSEMID" --wpm 5 BIG 2>err); status=$?
[ "$status" = 255 ] || fail "a full disk gave $status"
grep -q "Disk full" err || fail "full disk message: $(cat err)"
cmp -s BIG.MID before.mid || fail "the earlier BIG.MID was changed"
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"
set -e

"$MORSEMID" --help | grep -q "Usage" || fail "--help"
"$MORSEMID" --version | grep -q "morsemid" || fail "--version"
cd /
finish
