#!/usr/bin/env bash
# The configuration file: its values are the defaults of the options kept,
# the command line overrides them, a bad one stops the run before anything
# is written, naming the file, the line and the key; --no-config reads
# none, --config FILE another; a speed in it only presets the speed box.
source "$(dirname "$0")/lib.sh" "$@"

# The pitch of the first tone of a WAV file, in Hz, from its zero
# crossings.
pitch() {
  python3 - "$1" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()
rate = int.from_bytes(data[24:28], "little")
at = data.find(b"data")
samples = array.array("h")
size = int.from_bytes(data[at + 4:at + 8], "little")
samples.frombytes(data[at + 8:at + 8 + size])
loud = [i for i, s in enumerate(samples) if abs(s) > 1000]
tone = samples[loud[0]:loud[-1]]
crossings = sum(1 for a, b in zip(tone, tone[1:]) if (a < 0) != (b < 0))
print(round(crossings / 2 / (len(tone) / rate)))
PY
}

new_dir
cd "$DIR"
mkdir -p cfg/morsemid
config=$DIR/cfg/morsemid/config.toml
printf '# the lower tone\ntone = 600\n' > "$config"
export XDG_CONFIG_HOME=$DIR/cfg

set +e
"$MORSEMID" --wpm 20 --text T -o t.wav >out 2>err; status=$?
[ "$status" = 0 ] || fail "a configuration with tone = 600 gave $status: $(cat err)"
have python3 && { p=$(pitch t.wav); [ "$((p - 600))" -ge -3 ] && [ "$((p - 600))" -le 3 ] || fail "tone = 600 gave a tone of $p Hz"; }
# The command line overrides it, and is not "given twice".
"$MORSEMID" --wpm 20 --text T --tone 800 -o t800.wav >out 2>err; status=$?
[ "$status" = 0 ] || fail "--tone beside the configuration's gave $status: $(cat err)"
have python3 && { p=$(pitch t800.wav); [ "$((p - 800))" -ge -3 ] && [ "$((p - 800))" -le 3 ] || fail "--tone 800 gave $p Hz"; }
# --no-config: the default tone, 740 Hz.
"$MORSEMID" --no-config --wpm 20 --text T -o t740.wav >out 2>err; status=$?
[ "$status" = 0 ] || fail "--no-config gave $status: $(cat err)"
have python3 && { p=$(pitch t740.wav); [ "$((p - 740))" -ge -3 ] && [ "$((p - 740))" -le 3 ] || fail "--no-config gave $p Hz"; }

# A bad value on line 2: exit 2 naming the file, line 2 and the key;
# nothing written, the earlier file as it was.
cp t.wav before.wav
printf 'wpm = 20\ntone = 5\n' > "$config"
"$MORSEMID" --wpm 20 --text T -o t.wav >out 2>err; status=$?
[ "$status" = 2 ] || fail "tone = 5 on line 2 gave $status"
grep -qF "$config:2: key 'tone'" err || fail "the message does not name the file, line 2 and the key: $(cat err)"
cmp -s t.wav before.wav || fail "t.wav was changed by a refused run"
ls -A | grep -q '^\.' && fail "temporary file left: $(ls -A)"
"$MORSEMID" --wpm 20 --text T -o new.wav >out 2>err
[ -e new.wav ] && fail "a refused run wrote new.wav"
# An unknown key, a syntax error.
printf 'tone = 600\ntones = 600\n' > "$config"
"$MORSEMID" --wpm 20 --text T -o t.wav >out 2>err; status=$?
[ "$status" = 2 ] && grep -qF "$config:2: unknown key 'tones'" err || fail "an unknown key gave $status: $(cat err)"
printf 'tone = 600\n\nformat = mp3\n' > "$config"
"$MORSEMID" --wpm 20 --text T -o t.wav >out 2>err; status=$?
[ "$status" = 2 ] && grep -qF "$config:3:" err || fail "a syntax error on line 3 gave $status: $(cat err)"
# --no-config ignores the file, however bad.
"$MORSEMID" --no-config --wpm 20 --text T -o nc.wav >out 2>err; status=$?
[ "$status" = 0 ] && [ -f nc.wav ] || fail "--no-config with a bad file gave $status: $(cat err)"

# --config FILE: another file; a named pipe, a device or a folder is
# refused at once, without waiting for a writer.
printf 'format = "flac"\n' > mine.toml
"$MORSEMID" --config mine.toml --wpm 20 --text T -o mine >out 2>err; status=$?
[ "$status" = 0 ] || fail "--config mine.toml gave $status: $(cat err)"
grep -q "FLAC" out || fail "format = \"flac\" did not make a FLAC file: $(cat out)"
# The file's format yields to -o's extension.
"$MORSEMID" --config mine.toml --wpm 20 --text T -o mine.wav >out 2>err; status=$?
[ "$status" = 0 ] && grep -q "WAV" out || fail "-o mine.wav beside format = \"flac\": $status $(cat out err)"
# The configuration read is no file to write over.
"$MORSEMID" --config mine.toml --format wav --wpm 20 --text T -o ./mine.toml >out 2>err; status=$?
[ "$status" = 2 ] && grep -q "same file" err || fail "-o onto the configuration gave $status: $(cat err)"
[ "$(cat mine.toml)" = 'format = "flac"' ] || fail "the configuration was written over"
mkfifo pipe.toml
for named in pipe.toml /dev/zero "$DIR"; do
  timeout 5 "$MORSEMID" --config "$named" --wpm 20 --text T -o p.wav >out 2>err; status=$?
  [ "$status" = 2 ] || fail "--config $named gave $status"
  grep -q "not a regular file" err || fail "--config $named: $(cat err)"
done
[ -e p.wav ] && fail "a refused configuration wrote p.wav"
set -e

# A speed in the file presets the speed box and makes no run one without a
# screen: without a terminal the screens are refused, as without it.
cp "$SAMPLES/PARIS.TXT" .
printf 'wpm = 18\n' > "$config"
set +e
"$MORSEMID" PARIS </dev/null >out 2>err; status=$?
set -e
[ "$status" = 2 ] && grep -q "need a terminal" err || fail "wpm = 18 without a terminal: $status $(cat err)"
[ -e PARIS.MID ] && fail "wpm = 18 converted without a screen"
start_program --env XDG_CONFIG_HOME="$DIR/cfg" PARIS
wait_for "Word per min." || true
send Enter
wait_for "( 2÷20 ) 18" || true
send Enter
wait_for "Creato File.MID" || true
send q
expect_exit 0
label=$(dd if="$DIR/PARIS.MID" bs=1 skip=55 count=10 2>/dev/null)
[ "$label" = " [18 WPM] " ] || fail "the preset speed gave the label '$label'"

finish
