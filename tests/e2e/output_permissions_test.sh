#!/usr/bin/env bash
# Replacing an output file respects what protects it: a file the user may
# not write is refused with "Permission denied" and left as it was, a
# replaced file keeps its mode (and, for root, its owner and group), and a
# link to a file not yet there is written through. The refusals need an
# ordinary user: run as root, this test runs those conversions as nobody.
source "$(dirname "$0")/lib.sh" "$@"

nobody=65534
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid="$nobody" --regid="$nobody" --clear-groups "$@"; }
else
  as_user() { "$@"; }
fi

new_dir
chmod 755 "$WORK"
chmod 777 "$DIR"
cd "$DIR"
cp "$SAMPLES/PARIS.TXT" .
chmod 644 PARIS.TXT
if ! as_user "$MORSEMID" --version >/dev/null 2>&1; then
  if [ "${CI:-}" = true ]; then
    fail "the program cannot be run as user $nobody here"
  else
    echo "the program cannot be run as user $nobody here: only the checks as $(id -un) are made"
  fi
  as_user() { false; }
fi

# mode_of NAME: "owner:group mode" of NAME.
mode_of() { stat -c '%u:%g %a' "$1"; }

# refused NAME: converting to NAME as the user is "Permission denied", and
# NAME, its mode and the directory are as they were.
refused() {
  local name=$1 before status
  before=$(mode_of "$name")
  cp "$name" "$WORK/before"
  set +e
  as_user "$MORSEMID" --wpm 12 PARIS.TXT >/dev/null 2>"$WORK/err"
  status=$?
  set -e
  [ "$status" = 255 ] || fail "$name: exit status $status, expected 255"
  [ "$(cat "$WORK/err")" = "morsemid: Permission denied while creating PARIS.MID" ] ||
    fail "$name: $(cat "$WORK/err")"
  cmp -s "$name" "$WORK/before" || fail "$name was changed"
  [ "$(mode_of "$name")" = "$before" ] || fail "$name: $(mode_of "$name"), was $before"
  ls -A | grep -q '^\.' && fail "$name: temporary file left: $(ls -A)"
  return 0
}

# A read-only file of the user's own, in a directory the user may write.
echo "read-only" > PARIS.MID
[ "$(id -u)" = 0 ] && chown "$nobody:$nobody" PARIS.MID
chmod 444 PARIS.MID
as_user true && refused PARIS.MID

if [ "$(id -u)" = 0 ] && as_user true; then
  # Another user's file, writable only by its owner.
  chown 0:0 PARIS.MID
  chmod 644 PARIS.MID
  refused PARIS.MID

  # A file the user may write through its group: replaced, its group and
  # mode kept.
  chown "0:$nobody" PARIS.MID
  chmod 664 PARIS.MID
  as_user "$MORSEMID" --wpm 12 PARIS.TXT >/dev/null || fail "a group-writable file was refused"
  [ "$(mode_of PARIS.MID)" = "$nobody:$nobody 664" ] || fail "group-writable: $(mode_of PARIS.MID)"
  [ "$(head -c 4 PARIS.MID)" = MThd ] || fail "group-writable file not replaced"

  # Root replaces another user's read-only file; owner, group and mode stay.
  echo "theirs" > PARIS.MID
  chown "$nobody:$nobody" PARIS.MID
  chmod 440 PARIS.MID
  "$MORSEMID" --wpm 12 PARIS.TXT >/dev/null || fail "root could not replace a read-only file"
  [ "$(mode_of PARIS.MID)" = "$nobody:$nobody 440" ] || fail "replaced by root: $(mode_of PARIS.MID)"
  [ "$(head -c 4 PARIS.MID)" = MThd ] || fail "root did not replace the file"
fi

# A link to a file not yet there: the file is created where the link leads.
rm -f PARIS.MID
mkdir store
ln -s store/paris.mid PARIS.MID
"$MORSEMID" --wpm 12 PARIS.TXT >/dev/null || fail "a dangling link was refused"
[ -L PARIS.MID ] || fail "the link was replaced by a file"
[ "$(head -c 4 store/paris.mid)" = MThd ] || fail "the link's file was not created"

cd /
finish
