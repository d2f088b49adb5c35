#!/usr/bin/env bash
# Running out of memory at any point of a conversion, in every format, in
# batch and on the screens: the program ends with a message (an error stop,
# "Out of memory" when memory was the cause, or an internal error when not
# even that could be said, a crash inside a codec included), leaves no
# temporary file, and an earlier output file is either as it was or wholly
# replaced; the terminal is restored.
source "$(dirname "$0")/lib.sh" "$@"

# The sanitizers reserve far more address space than any limit here allows:
# their build disables this test in CTest, and a run by hand skips it (77),
# never passing it unrun. (ldd's list is read whole first: a grep that stops
# at the first match would leave ldd writing into a closed pipe, and
# pipefail would then call the sanitizer build a plain one.)
libraries=$(ldd "$MORSEMID" 2>/dev/null || true)
if grep -q libasan <<<"$libraries"; then
  echo "skipped: a sanitizer build cannot be held to these memory limits"
  exit 77
fi
command -v prlimit >/dev/null || cannot_run_here "prlimit is not installed"

new_dir
cd "$DIR"
head -c 32767 /dev/zero | tr '\0' 'E' > BIG.TXT
"$MORSEMID" --wpm 12 BIG >/dev/null || fail "the conversion without a limit failed"
mv BIG.MID complete.mid
echo "earlier" > before.mid

set +e
seen=""
for ((limit = 4000000; limit <= 8000000; limit += 50000)); do
  cp before.mid BIG.MID
  prlimit --as=$limit "$MORSEMID" --wpm 12 BIG >out 2>err
  status=$?
  case $status in
    # A run that ends well wrote the whole file: a failure reported as
    # success would leave the earlier one.
    0) cmp -s BIG.MID complete.mid || fail "$limit: status 0, but BIG.MID is not the complete file" ;;
    # The dynamic loader could not set the program up: no room for its
    # libraries, or for the first thread's thread-local storage.
    127) grep -qE "error while loading shared libraries|cannot allocate TLS data structures" err ||
           fail "$limit: status 127: $(cat err)" ;;
    70) grep -q "internal error" err || fail "$limit: status 70 without its message: $(cat err)" ;;
    255) grep -q "Out of memory" err || fail "$limit: status 255: $(cat err)" ;;
    *) fail "$limit: status $status: $(cat err)" ;;
  esac
  seen+=" $status"
  if ! cmp -s BIG.MID before.mid && ! cmp -s BIG.MID complete.mid; then
    fail "$limit: BIG.MID is neither the earlier file nor the complete one"
  fi
  leftover=$(ls -A | grep '^\.' || true)
  [ -z "$leftover" ] || fail "$limit: temporary file left: $leftover"
  rm -f .BIG.MID.*
done
set -e
grep -q " 0" <<<"$seen" || fail "no limit was large enough to convert:$seen"

# check_end LIMIT STATUS ERR: how a run under a memory limit may end: whole,
# or with a message that tells the truth. A library that was there is
# never reported missing; a crash inside one still says one line.
check_end() {
  local limit=$1 status=$2 err=$3
  case $status in
    0) ;;
    127) grep -qE "error while loading shared libraries|cannot allocate TLS data structures" "$err" ||
           fail "$limit: status 127: $(cat "$err")" ;;
    70) grep -q "internal error" "$err" || fail "$limit: status 70 without its message: $(cat "$err")" ;;
    255) grep -q "Out of memory" "$err" || fail "$limit: status 255: $(cat "$err")" ;;
    134 | 135 | 136 | 132 | 139)
      grep -q "^morsemid: internal error: " "$err" || fail "$limit: status $status said $(cat "$err")" ;;
    *) fail "$limit: status $status: $(cat "$err")" ;;
  esac
  if grep -q "install it" "$err"; then fail "$limit: memory reported as a missing library: $(cat "$err")"; fi
}

# Whether file $1 is the complete one $2: byte for byte, or for an Ogg
# stream (whose serial number is drawn at random) as long.
complete() {
  case $1 in
    *.OGG | *.OPUS) [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ] ;;
    *) cmp -s "$1" "$2" ;;
  esac
}

# check_files LIMIT NAME EARLIER COMPLETE: the output is the earlier file or
# the complete one, and nothing hidden is left beside it.
check_files() {
  if ! cmp -s "$2" "$3" && ! complete "$2" "$4"; then
    fail "$1: $2 is neither the earlier file nor the complete one"
  fi
  local leftover
  leftover=$(ls -A | grep '^\.' || true)
  [ -z "$leftover" ] || fail "$1: temporary file left: $leftover"
  rm -f .[A-Z]*.*
}

# Every format, from the least address space the program starts in (below
# it the loader itself refuses, 127) to 32 MiB in steps of 256 KiB.
printf 'CQ CQ DE MORSEMID PARIS 73 = ' > SMALL.TXT
# (Further below the kernel cannot even map the program: SIGSEGV before it
# runs, without a word.)
least=1048576
while prlimit --as=$least "$MORSEMID" --version >/dev/null 2>err; status=$?
  [ $status = 127 ] || { [ $status = 139 ] && [ ! -s err ]; }; do
  least=$((least + 262144))
done
set +e
for format in mid wav flac ogg opus mp3; do
  ext=$( [ $format = mid ] && echo MID || tr a-z A-Z <<<$format)
  "$MORSEMID" --wpm 20 --format $format SMALL >/dev/null || fail "$format: no conversion without a limit"
  mv "SMALL.$ext" "complete.$ext"
  seen=""
  for ((limit = least; limit <= 33554432; limit += 262144)); do
    echo "earlier" > "SMALL.$ext"
    (ulimit -c 0; exec prlimit --as=$limit "$MORSEMID" --wpm 20 --format $format SMALL >out 2>err)
    status=$?
    check_end "$format $limit" $status err
    check_files "$format $limit" "SMALL.$ext" before.mid "complete.$ext"
    if [ $status = 0 ]; then complete "SMALL.$ext" "complete.$ext" || fail "$format $limit: 0, not complete"; fi
    seen+=" $status"
  done
  grep -q " 0" <<<"$seen" || fail "$format: no limit was large enough to convert:$seen"
  echo "$format from $least:$(tr " " "\n" <<<"$seen" | uniq -c | tr -s " \n" " ")"
done
set -e

# The screens under the same limits, a few of them for the slower formats:
# whatever the end, the terminal is as it was and nothing is left behind.
real_program=$MORSEMID
MORSEMID="$WORK/limited.sh"
for format in ogg mp3; do
  ext=$(tr a-z A-Z <<<$format)
  for limit in $((least + 262144)) 6291456 9437184 11534336 12582912 13107200 16777216 33554432; do
    cat > "$MORSEMID" <<SCRIPT
#!/usr/bin/env bash
ulimit -c 0
exec prlimit --as=$limit "$real_program" "\$@"
SCRIPT
    chmod +x "$MORSEMID"
    echo "earlier" > "$DIR/SMALL.$ext"
    start_program --format $format SMALL
    # The speed box, unless the program ended before it could show it.
    for ((i = 0; i < 100; i++)); do
      [ -s "$WORK/status" ] && break
      screen_text | grep -qF "Caratteri p.m." && break
      sleep 0.05
    done
    if [ ! -s "$WORK/status" ]; then
      send Up Enter
      sleep 0.2
      send 2 0 Enter
      # The completion notice or the error stop waits for a key.
      for ((i = 0; i < 100; i++)); do
        [ -s "$WORK/status" ] && break
        screen_text | grep -qE "Creato File|Out of memory|Illegal|error" && break
        sleep 0.05
      done
      sleep 0.2
      send q
    fi
    status=$(wait_exit 10)
    screens_seen+=" $format@$limit:$status"
    check_end "screens $format $limit" "$status" "$WORK/stderr"
    expect_exit "$status"
    expect_screen_restored
    (cd "$DIR" && check_files "screens $format $limit" "SMALL.$ext" before.mid "complete.$ext")
    if [ "$status" = 0 ]; then
      complete "$DIR/SMALL.$ext" "$DIR/complete.$ext" || fail "screens $format $limit: 0, not complete"
    fi
  done
done
MORSEMID=$real_program
echo "screens:$screens_seen"

cd /
finish
