#!/usr/bin/env bash
# The sending coach on a learner's keying: a file of key events keyed at
# 20 WPM with dashes 3.5 dots long, a weight of 60 %, 2.2 units between
# letters and one gap of 1.2 units between two letters is reported so, as
# JSON and as text, with the letters run together named.
source "$(dirname "$0")/lib.sh" "$@"

command -v python3 >/dev/null || { fail "python3 is not installed"; finish; }
new_dir
cd "$DIR"
# The keying of "PARIS CQ TEST AN 73", the A and N of "AN" 1.2 units apart.
python3 - <<'PY' >FIST.events
codes = {'P': '.--.', 'A': '.-', 'R': '.-.', 'I': '..', 'S': '...', 'C': '-.-.', 'Q': '--.-',
         'T': '-', 'E': '.', 'N': '-.', '7': '--...', '3': '...--'}
unit = 1.2 / 20
dot, gap = 2 * unit * 0.6, 2 * unit * 0.4
print("# a heavy fist at 20 WPM")
at = 0.5
text = "PARIS CQ TEST AN 73"
for i, c in enumerate(text):
    if c == ' ':
        continue
    for e, element in enumerate(codes[c]):
        print(f"{at:.6f} down")
        at += dot if element == '.' else 3.5 * dot
        print(f"{at:.6f} up")
        if e + 1 < len(codes[c]):
            at += gap
    nxt = text[i + 1] if i + 1 < len(text) else ' '
    at += (1.2 if text[i:i + 2] == "AN" else 2.2 if nxt != ' ' else 7) * unit
PY
"$MORSEMID" --decode FIST.events --score --json --expect "paris cq test an 73" >REPORT.JSON ||
  fail "--decode --score --json failed"
python3 - <<'PY' || fail "the report is not the keying's"
import json, sys
r = json.load(open("REPORT.JSON"))
problems = []
def near(name, want, within):
    if r.get(name) is None or abs(r[name] - want) > within:
        problems.append(f"{name} is {r.get(name)}, not {want} within {within}")
near("character_wpm", 20, 0.5)
near("dash_dot_ratio", 3.5, 0.05)
near("weight_percent", 60, 1)
near("character_gap_units", 2.2, 0.1)
near("word_gap_units", 7, 0.1)
if r["text"] != "PARIS CQ TEST P 73":
    problems.append(f"the text is {r['text']!r}")
runs = [f for f in r["faults"] if f["kind"] == "run_together"]
if len(runs) != 1 or runs[0]["sent"] != "AN" or runs[0]["keyed"] != "P" or runs[0]["word"] != 4:
    problems.append(f"the faults are {r['faults']}")
for name in ("effective_wpm", "element_gap_units", "dot_spread_percent", "drift_percent_per_minute",
             "accuracy_percent"):
    if name not in r:
        problems.append(f"no {name}")
print("\n".join(problems), file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# As text: the decoded text, then the report's lines.
"$MORSEMID" --decode FIST.events --score --expect "PARIS CQ TEST AN 73" >REPORT.TXT ||
  fail "--decode --score failed"
head -1 REPORT.TXT | grep -qx "PARIS CQ TEST P 73" || fail "the text first: $(head -1 REPORT.TXT)"
grep -Eq "^Dash:dot ratio 3\.(4[5-9]|5[0-5]) \(ideal 3\.0\), weight (59|60)\.[0-9] % \(ideal 50 %\)$" REPORT.TXT ||
  fail "the ratio and weight: $(cat REPORT.TXT)"
grep -q "^Fault: AN run together, read as P (word 4, at " REPORT.TXT || fail "the fault: $(cat REPORT.TXT)"

# A line that is no event is refused by its number.
printf '0.1 down\n0.2 sideways\n' >BAD.events
status=0
"$MORSEMID" --decode BAD.events 2>ERR.TXT || status=$?
[ "$status" = 255 ] || fail "a bad event line ends with $status"
grep -q "Line 2: the key goes 'down' or 'up', not 'sideways' while reading BAD.events" ERR.TXT ||
  fail "the bad line's message: $(cat ERR.TXT)"

finish
