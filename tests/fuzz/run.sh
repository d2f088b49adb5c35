#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one
# for a bounded time from a copy of its seed corpus (tests/fuzz/corpus/NAME).
# A violated property or a sanitizer report is a finding: the script fails
# and names the input, which belongs in the corpus afterwards as a
# regression.
#
# Usage: tests/fuzz/run.sh [SECONDS PER TARGET] (default 30)
# Every tests/fuzz/NAME_fuzz.cpp is a target; adding one needs no change here.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-30}
build=build-fuzz
command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed" >&2; exit 1; }

cmake --fresh -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORSEMID_TESTS=OFF -DMORSEMID_FUZZ=ON -DMORSEMID_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets >/dev/null

# Leaks of the libraries the program keeps loaded to its end are theirs.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:${LSAN_OPTIONS:-}"

work=$(mktemp -d "${TMPDIR:-/tmp}/morsemid-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
findings=0
for source in tests/fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  name=${target%_fuzz}
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp tests/fuzz/corpus/"$name"/* "$corpus/" 2>/dev/null || true
  echo "== $target: $seconds s"
  if ! (cd "$work" && "$OLDPWD/$build/tests/fuzz/$target" -max_total_time="$seconds" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1); then
    findings=$((findings + 1))
    tail -n 40 "$work/$name.log" >&2
    for finding in "$work/$name"-*; do
      [ -e "$finding" ] || continue
      kept="tests/fuzz/findings/$name-$(basename "$finding" | sed "s/^$name-//")"
      mkdir -p tests/fuzz/findings
      cp "$finding" "$kept"
      echo "FINDING: $target: input kept as $kept (add it to tests/fuzz/corpus/$name once mended)" >&2
    done
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$work/$name.log" | tail -n 2 || true
  fi
done
if [ "$findings" -gt 0 ]; then
  echo "fuzz: $findings target(s) found a fault" >&2
  exit 1
fi
echo "fuzz: no findings"
