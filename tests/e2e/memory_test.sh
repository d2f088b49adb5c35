#!/usr/bin/env bash
# Running out of memory at any point of a batch conversion: the program
# ends with a message (an error stop, or an internal error when not even
# that could be said), leaves no temporary file, and an earlier output file
# is either as it was or wholly replaced.
source "$(dirname "$0")/lib.sh" "$@"

# The sanitizers reserve far more address space than any limit here allows.
# (ldd's list is read whole first: a grep that stops at the first match
# would leave ldd writing into a closed pipe, and pipefail would then call
# the sanitizer build a plain one.)
libraries=$(ldd "$MORSEMID" 2>/dev/null || true)
if grep -q libasan <<<"$libraries"; then
  echo "skipped: sanitizer build"
  cleanup
  exit 0
fi
command -v prlimit >/dev/null || { echo "skipped: no prlimit"; cleanup; exit 0; }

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
    0) ;;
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
cd /
finish
