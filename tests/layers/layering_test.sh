#!/usr/bin/env bash
# The layers keep to their side of the terminal: core/ and convert/
# include nothing of the console, the screens, the program driver or
# curses, and the conversion's library links no curses.
# Arguments: the source tree, a program linked from morsemid_convert alone
# (the probe), and morsemid itself (which loads curses only when the
# screens start).
set -euo pipefail
source_dir=$1 probe=$2 program=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# An include of the console, the screens, the driver, or of curses.
readonly kForbidden='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]((console|ui|app)/|(n?curses|ncursesw?/[^">]*|cursesw|term|termcap)\.h[">])'

# Prints FILE:LINE:TEXT for every forbidden include in the folder, its
# sub-folders too.
forbidden_includes() {
  grep -rnE --include='*.h' --include='*.cpp' "$kForbidden" "$1" || true
}

# The scan itself, on a folder made for it: each forbidden include is
# found, and the allowed ones are not.
fixture=$(mktemp -d "${TMPDIR:-/tmp}/morsemid-layers-XXXXXX")
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/outputs"
cat >"$fixture/bad.cpp" <<'CPP'
#include "console/screen.h"
#include "ui/notices.h"
  #  include "app/batch/batch.h"
#include <curses.h>
#include <ncursesw/curses.h>
#include <term.h>
CPP
cat >"$fixture/outputs/deep.h" <<'CPP'
#include <ncurses.h>
CPP
cat >"$fixture/good.cpp" <<'CPP'
#include "core/error_stop.h"
#include "convert/morse/morse_table.h"
#include <termios.h>
#include <string>
// #include "console/screen.h" is named in a comment only
CPP
found=$(forbidden_includes "$fixture" | sed "s|^$fixture/||" | cut -d: -f1,2 | sort | tr '\n' ' ')
expected="bad.cpp:1 bad.cpp:2 bad.cpp:3 bad.cpp:4 bad.cpp:5 bad.cpp:6 outputs/deep.h:1 "
[ "$found" = "$expected" ] || fail "the include scan found '$found', not '$expected'"

for folder in core convert; do
  [ -d "$source_dir/$folder" ] || { fail "no folder $folder in $source_dir"; continue; }
  while IFS= read -r hit; do
    [ -n "$hit" ] && fail "$folder/ must not include the terminal's side: ${hit#"$source_dir"/}"
  done <<<"$(forbidden_includes "$source_dir/$folder")"
done

# The libraries a program needs, as its dynamic section names them.
needed() {
  readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'
}
readonly kCurses='curses|tinfo'
needed "$program" | grep -q '^libc\.so' || fail "morsemid's libraries could not be read"
needed "$probe" | grep -q '^libc\.so' || fail "the probe's libraries could not be read"
if curses=$(needed "$probe" | grep -E "$kCurses"); then
  fail "morsemid_convert links curses: $(echo "$curses" | tr '\n' ' ')"
fi
# morsemid loads curses when the screens start, not with the program: a
# batch run starts without it. It names the library it loads.
if curses=$(needed "$program" | grep -E "$kCurses"); then
  fail "morsemid links curses at its start: $(echo "$curses" | tr '\n' ' ')"
fi
grep -qF 'libncursesw.so.6' "$program" || fail "morsemid names no curses library to load"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
