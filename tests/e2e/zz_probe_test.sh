source "$(dirname "$0")/lib.sh" "$@"
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/sound_lib.sh"
new_dir; cd "$DIR"
"$MORSEMID" --wpm 20 --text 'PARIS PARIS' -o paris.wav >/dev/null
for p in $PRIMES; do for n in 1 2 3; do
record paris.raw
PRIME=$p "$MORSEMID" --play --wpm 20 --text 'PARIS PARIS' >play.out 2>play.err || fail "--play ended with $?"
stop_recording
echo -n "prime $p: "; compare_tones paris.wav paris.raw 28
done; done
