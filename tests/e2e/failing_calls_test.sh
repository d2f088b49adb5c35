#!/usr/bin/env bash
# Putting the output in place when the system refuses a step: each call
# that syncs, links or renames the file is made to fail in turn (each of
# its calls in a run, one after the other) through a preloaded library
# (tests/preload/failing_calls.cpp, named by MORSEMID_FAILING_CALLS). Either
# the program gets round the failure and writes the very file a run with
# no failure writes, or it stops with status 255 and a message naming the
# file, leaving the folder as it was: an earlier file of that name keeps
# its bytes and no temporary file is left. A file that replaces another
# reaches the disk before the rename puts it in the other's place.
source "$(dirname "$0")/lib.sh" "$@"

preload=${MORSEMID_FAILING_CALLS:-}
if [ -z "$preload" ] || [ ! -f "$preload" ]; then
  echo "FAIL: MORSEMID_FAILING_CALLS does not name the library of failing calls ($preload)" >&2
  exit 1
fi
preload=$(readlink -f "$preload")
# The sanitizers' runtime would refuse to come after the preloaded library.
export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

log=$WORK/calls.log

# run FAIL_CALL FAIL_AT ARGS...: the program with ARGS in $DIR, the call
# FAIL_CALL failing at its FAIL_AT-th call ("-" for none); its status in
# $status, its standard error in $WORK/err, its calls in $log.
run() {
  local call=$1 at=$2
  shift 2
  rm -f "$log"
  set +e
  (cd "$DIR" && env LD_PRELOAD="$preload" MORSEMID_CALL_LOG="$log" \
    MORSEMID_FAIL_CALL="${call/-/}" MORSEMID_FAIL_AT="$at" \
    "$MORSEMID" "$@" >/dev/null 2>"$WORK/err")
  status=$?
  set -e
}

made_to_fail() { [ -f "$log" ] && grep -q ' made-to-fail$' "$log"; }

# listing: the names in $DIR with their bytes' checksums.
listing() { (cd "$DIR" && for f in $(ls -A); do echo "$f $(md5sum <"$f")"; done); }

# restore: the folder as it was before the runs: the text, and the earlier
# file when replacing one.
restore() {
  local f
  for f in $(ls -A "$DIR"); do [ "$f" = PARIS.TXT ] || rm -f "$DIR/$f"; done
  if [ "$situation" = replacing ]; then echo "the earlier file" >"$DIR/$name"; fi
}

# The conversions, each with the file it writes.
conversions=(
  "PARIS.MID|--wpm 12 PARIS.TXT"
  "PARIS.WAV|--wpm 20 --format wav PARIS.TXT"
  "PARIS.FLAC|--wpm 20 --format flac PARIS.TXT"
  "PARIS.MP3|--wpm 20 --format mp3 PARIS.TXT"
)
calls=(fsync fdatasync rename renameat renameat2 linkat)

for conversion in "${conversions[@]}"; do
  name=${conversion%%|*}
  read -r -a args <<<"${conversion#*|}"
  for situation in new replacing; do
    # What a run with no failure writes.
    new_dir
    cp "$SAMPLES/PARIS.TXT" "$DIR"
    run - 0 "${args[@]}"
    [ "$status" = 0 ] || { fail "$name ($situation): the run with no failure ended with $status: $(cat "$WORK/err")"; continue; }
    [ -s "$log" ] || { fail "$name: the preloaded library noted no call"; continue; }
    cp "$DIR/$name" "$WORK/expected"
    # Where the file system offers files with no name, the file is linked
    # in by a call of its own.
    linked=false
    grep -q '^linkat .* ok$' "$log" && linked=true
    restore
    before=$(listing)

    if [ "$situation" = replacing ]; then
      # The clean run again, over the earlier file: the inode renamed onto
      # the name was synced before that rename.
      run - 0 "${args[@]}"
      awk -v name="$name" '
        ($1 == "fsync" || $1 == "fdatasync") && $NF == "ok" { synced[$2] = 1 }
        ($1 ~ /^rename/) && $NF == "ok" && ($4 == name || $4 ~ "/" name "$") {
          renamed = 1; if (!($2 in synced)) exit 1 }
        END { if (!renamed) exit 2 }' "$log" ||
        fail "$name: the replacing file was not synced before the rename put it in place: $(tr '\n' ';' <"$log")"
      cmp -s "$DIR/$name" "$WORK/expected" || fail "$name: the replacing run wrote other bytes"
    fi

    stops=" "
    for call in "${calls[@]}"; do
      for ((at = 1; ; at++)); do
        restore
        run "$call" "$at" "${args[@]}"
        if ! made_to_fail; then
          # The run made fewer such calls: it must have gone through.
          [ "$status" = 0 ] || fail "$name ($situation, no $call failed): status $status"
          break
        fi
        what=$name" ($situation, $call call $at fails)"
        if [ "$status" = 0 ]; then
          cmp -s "$DIR/$name" "$WORK/expected" || fail "$what: status 0, but the file is not the one written"
          [ -z "$(ls -A "$DIR" | grep '^\.')" ] || fail "$what: temporary file left: $(ls -A "$DIR")"
        else
          stops+="$call "
          [ "$status" = 255 ] || fail "$what: status $status, expected 255"
          [ "$(wc -l <"$WORK/err")" = 1 ] && grep -q "^morsemid: .*$name" "$WORK/err" ||
            fail "$what: the message is not one line naming the file: $(cat "$WORK/err")"
          [ "$(listing)" = "$before" ] || fail "$what: the folder changed: $(ls -A "$DIR")"
        fi
        [ "$at" -lt 20 ] || { fail "$what: the call never stops being made"; break; }
      done
    done
    echo "$name ($situation): stopped by a failed${stops% }"
    # A failed rename, link or sync (for a file that replaces another) must
    # stop the run: none of them can be got round.
    [[ $stops =~ \ (rename|renameat|renameat2)\  ]] || fail "$name ($situation): no failed rename stopped the run"
    $linked && [[ $stops != *" linkat "* ]] && fail "$name ($situation): no failed link stopped the run"
    if [ "$situation" = replacing ]; then
      [[ $stops =~ \ (fsync|fdatasync)\  ]] || fail "$name ($situation): no failed sync stopped the run"
    fi
  done
done

# A run of several files (a lesson's audio, its key and its captions) puts
# them in place together: a rename that fails midway takes back the ones
# already made, each old file exchanged back to its name, each new one
# removed, and nothing is left beside them. Each rename of the set fails in
# turn, with every old file there and with some of them only.
lesson=(--koch 5 --seed 7 --count 3 --wpm 20 -o les.wav --captions srt)
# olds_only: the folder holds the old files, and nothing else.
olds_only() {
  local f
  for f in $(ls -A "$DIR"); do rm -f "$DIR/$f"; done
  for f in $olds; do echo "the earlier $f" >"$DIR/$f"; done
}
for olds in "les.wav les.key.txt les.srt" "les.wav les.srt" "les.key.txt"; do
  new_dir
  olds_only
  before=$(listing)
  failed=" "
  for call in rename renameat2; do
    for ((at = 1; ; at++)); do
      olds_only
      run "$call" "$at" "${lesson[@]}"
      made_to_fail || break
      what="a lesson over $olds ($call call $at fails)"
      failed+="$call "
      [ "$status" = 255 ] || fail "$what: status $status, expected 255: $(cat "$WORK/err")"
      [ "$(listing)" = "$before" ] || fail "$what: the folder is not as it was: $(listing | tr '\n' ';')"
      [ "$at" -lt 10 ] || { fail "$what: the call never stops being made"; break; }
    done
  done
  # Every old file is exchanged with renameat2 before the next is placed,
  # so the first such call fails before any file is placed and a later one
  # after some are.
  (( $(grep -o renameat2 <<<"$failed" | wc -l) >= $(wc -w <<<"$olds") )) ||
    fail "a lesson over $olds: only the renames$failed failed"
  # With no call failing, the three files are the lesson's.
  olds_only
  run - 0 "${lesson[@]}"
  [ "$status" = 0 ] || fail "a lesson over $olds: the run with no failure ended with $status"
  [ "$(ls -A "$DIR" | tr '\n' ' ')" = "les.key.txt les.srt les.wav " ] || fail "a lesson over $olds: $(ls -A "$DIR")"
  ! grep -q "the earlier" "$DIR"/les.* || fail "a lesson over $olds: an old file was kept"
done

finish
