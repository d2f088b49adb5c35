#!/usr/bin/env bash
# The screens' catalogues against the sources: po/morsemid.pot lists every
# text the screens show through ScreenText or MessageId, and no other; every
# po/LANG.po translates each of them, with the same %s directives.
# Argument: the source tree.
set -euo pipefail
source_dir=$(readlink -f "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/morsemid-po-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

template=$source_dir/po/morsemid.pot
bash "$source_dir/po/xgettext.sh" "$source_dir" "$work/fresh.pot" 2>/dev/null
msgcmp --use-untranslated "$template" "$work/fresh.pot" 2>"$work/missing" ||
  fail "texts of the sources missing from po/morsemid.pot (cmake --build build --target morsemid_pot): $(cat "$work/missing")"
msgcmp --use-untranslated "$work/fresh.pot" "$template" 2>"$work/stale" ||
  fail "po/morsemid.pot lists texts the sources no longer have: $(cat "$work/stale")"

for po in "$source_dir"/po/*.po; do
  msgcmp "$po" "$template" 2>"$work/untranslated" ||
    fail "$(basename "$po") leaves texts untranslated: $(cat "$work/untranslated")"
  msgfmt --check --output-file=/dev/null "$po" 2>"$work/check" ||
    fail "$(basename "$po") does not compile cleanly: $(cat "$work/check")"
  if msgattrib --only-fuzzy --no-obsolete "$po" | grep -q '^msgid "[^"]'; then
    fail "$(basename "$po") has fuzzy translations, which are not shown"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
