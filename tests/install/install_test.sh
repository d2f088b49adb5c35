#!/usr/bin/env bash
# `cmake --install` into a prefix of its own: the program into bin, ready to
# run, the man page into share/man/man1, as it stands in the sources,
# with nothing for mandoc or groff to find fault with, and the screens'
# catalogues into share/locale, as built.
# Arguments: cmake, the build directory, the man page's source.
set -euo pipefail
cmake=$1 build=$2 man_source=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/morsemid-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/morsemid" ] || fail "no program in $prefix/bin"
version=$("$prefix/bin/morsemid" --version) || fail "the installed program does not run"
# The version it says has its entry in the change log, and the licence it
# names is the one of the LICENSE file.
source_dir=$(dirname "$man_source")/..
number=$(sed -n '1s/^morsemid \([0-9][0-9.]*\)$/\1/p' <<<"$version")
[ -n "$number" ] || fail "--version does not begin with 'morsemid N.N.N': $version"
grep -q "^## \[$number\] - " "$source_dir/CHANGELOG.md" || fail "CHANGELOG.md has no entry for $number"
licence=$(sed -n '1s/ License$//p' "$source_dir/LICENSE")
grep -q "^License $licence: " <<<"$version" || fail "--version does not name the $licence licence: $version"
page="$prefix/share/man/man1/morsemid.1"
[ -f "$page" ] || fail "no man page in $prefix/share/man/man1"
cmp -s "$page" "$man_source" || fail "the installed man page differs from its source"
# have TOOL: whether TOOL is there; under CI=true its absence is a failure.
have() {
  command -v "$1" >/dev/null && return 0
  [ "${CI:-}" = true ] && fail "$1 is not installed"
  return 1
}

if have mandoc; then
  # Silent, down to its style messages (which it ends with status 1).
  lint=$(mandoc -Tlint "$page" 2>&1) || true
  [ -z "$lint" ] || fail "mandoc -Tlint says: $lint"
fi
if have groff; then
  warnings=$(groff -ww -z -man "$page" 2>&1) || fail "groff refused the man page"
  [ -z "$warnings" ] || fail "groff warns: $warnings"
fi

catalogues=0
for built in "$build"/locale/*/LC_MESSAGES/morsemid.mo; do
  [ -e "$built" ] || continue
  language=$(basename "$(dirname "$(dirname "$built")")")
  installed="$prefix/share/locale/$language/LC_MESSAGES/morsemid.mo"
  cmp -s "$built" "$installed" || fail "the $language catalogue is not installed as $installed"
  catalogues=$((catalogues + 1))
done
[ "$catalogues" -gt 0 ] || fail "no catalogue of the screens was built in $build/locale"
if have msgunfmt; then
  msgunfmt "$prefix/share/locale/en/LC_MESSAGES/morsemid.mo" 2>/dev/null | grep -q '^msgstr "%s format"$' ||
    fail "the installed English catalogue does not translate the title's format line"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
