#!/usr/bin/env bash
# Killed outright while writing (SIGKILL, which no program can catch): the
# output is written into a file with no name until it is complete, so the
# output's folder holds nothing new afterwards and an earlier output is as
# it was, for the MIDI file (--long too) and every audio format. strace
# delivers the signal at the Nth write. Where the file system refuses a
# file with no name, the hidden named one still gives a whole file.
source "$(dirname "$0")/lib.sh" "$@"

if ! strace -o /dev/null true 2>/dev/null; then
  cannot_run_here "strace cannot trace here"
fi

new_dir
cd "$DIR"
head -c 32000 /dev/zero | tr '\0' 'E' > HUGE.TXT
head -c 200000 /dev/zero | tr '\0' 'E' > LONG.TXT

# kill_at N ARGS...: runs morsemid with ARGS, killed at its Nth write; the
# status must say SIGKILL ended it. (Under strace the leak checker cannot
# run; it is not what is tested here.)
kill_at() {
  local n=$1 status
  shift
  set +e
  # The braces take the shell's own "Killed" notice too.
  { ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=write,pwrite64 \
      -e inject=write,pwrite64:signal=KILL:when="$n" "$MORSEMID" "$@" >/dev/null; } 2>/dev/null
  status=$?
  set -e
  [ "$status" = 137 ] || fail "$* killed at write $n gave $status"
}

# An empty folder stays empty.
for n in 1 2 3 5; do
  rm -rf out && mkdir out
  kill_at "$n" --wpm 5 -o out/HUGE.MID HUGE
  [ -z "$(ls -A out)" ] || fail "killed at write $n: left $(ls -A out)"
done
rm -rf out && mkdir out
kill_at 10 --wpm 20 --long -o out/LONG.MID LONG
[ -z "$(ls -A out)" ] || fail "--long killed at write 10: left $(ls -A out)"

# Beside the text, over an earlier output: only the text and that output.
mkdir beside
cp HUGE.TXT beside/
echo "earlier file" > beside/HUGE.MID
kill_at 3 --wpm 5 beside/HUGE
[ "$(ls -A beside | tr '\n' ' ')" = "HUGE.MID HUGE.TXT " ] || fail "killed beside the text: $(ls -A beside)"
[ "$(cat beside/HUGE.MID)" = "earlier file" ] || fail "the kill changed the earlier HUGE.MID"

# A file system that refuses files with no name (strace makes the kernel
# say so for the output's folder): the named fallback writes the same file
# and leaves nothing beside it.
"$MORSEMID" --wpm 5 -o expected.mid HUGE >/dev/null
for error in EOPNOTSUPP EISDIR EINVAL; do
  rm -rf out && mkdir out
  ASAN_OPTIONS=detect_leaks=0 strace -f -o "$WORK/trace" -P out -e trace=openat \
    -e inject=openat:error="$error" "$MORSEMID" --wpm 5 -o out/HUGE.MID HUGE >/dev/null 2>&1 ||
    fail "$error for O_TMPFILE: the conversion failed"
  grep -q "O_TMPFILE.*$error.*INJECTED" "$WORK/trace" || fail "$error was not injected: $(cat "$WORK/trace")"
  [ "$(ls -A out)" = HUGE.MID ] || fail "$error for O_TMPFILE: left $(ls -A out)"
  cmp -s out/HUGE.MID expected.mid || fail "$error for O_TMPFILE: a different file"
done

# A kernel that links a file by its descriptor for the privileged alone
# (strace makes it say so to the first linkat, the question): the file with
# no name is linked in through /proc instead, the same file with nothing
# beside it.
rm -rf out && mkdir out
ASAN_OPTIONS=detect_leaks=0 strace -f -o "$WORK/trace" -e trace=linkat,access \
  -e inject=linkat:error=ENOENT:when=1 "$MORSEMID" --wpm 5 -o out/HUGE.MID HUGE >/dev/null 2>&1 ||
  fail "linking through /proc: the conversion failed"
grep -q 'linkat(.*"out/\.", AT_EMPTY_PATH) = -1 ENOENT.*INJECTED' "$WORK/trace" ||
  fail "the question was not refused: $(cat "$WORK/trace")"
grep -q 'linkat(AT_FDCWD, "/proc/self/fd/[0-9]*", AT_FDCWD, "out/\.HUGE\.MID\..*) = 0' "$WORK/trace" ||
  fail "not linked in through /proc: $(cat "$WORK/trace")"
[ "$(ls -A out)" = HUGE.MID ] || fail "linking through /proc: left $(ls -A out)"
cmp -s out/HUGE.MID expected.mid || fail "linking through /proc: a different file"

# Every audio format, where libsndfile is there to write it.
if "$MORSEMID" --wpm 20 --format wav -o probe.wav HUGE >/dev/null 2>&1; then
  for format in wav flac ogg opus mp3; do
    rm -rf out && mkdir out
    echo "earlier file" > "out/HUGE.$format"
    kill_at 5 --wpm 5 --format "$format" -o "out/HUGE.$format" HUGE
    [ "$(ls -A out)" = "HUGE.$format" ] || fail "$format killed while writing: left $(ls -A out)"
    [ "$(cat "out/HUGE.$format")" = "earlier file" ] || fail "the kill changed the earlier $format file"
  done
else
  echo "libsndfile cannot be loaded: the audio formats are not checked here"
fi

cd /
finish
