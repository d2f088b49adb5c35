"""A recording with the test's key presses marked in it, taken apart.

Usage: python3 marked_recording.py FILE RATE

FILE holds 16-bit stereo samples at RATE: the program's sound on both
channels, the marks (short bursts the test played as it pressed a key) on
the right one alone. Writes the program's sound, the left channel, into
FILE.sound (16-bit mono, for tone_onsets.py) and prints where each mark
starts, in milliseconds, one a line.
"""
import array
import sys


def main():
    path, rate = sys.argv[1], int(sys.argv[2])
    data = open(path, "rb").read()
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    left = samples[0::2]
    right = samples[1::2]
    with open(path + ".sound", "wb") as out:
        sound = array.array("h", left)
        if sys.byteorder != "little":
            sound.byteswap()
        out.write(sound.tobytes())
    # A mark starts at the first difference above a tenth of its loudness
    # (the marks are played at 8000) after at least 50 ms without one.
    threshold = 800
    quiet = rate * 50 // 1000
    last = -quiet - 1
    for i, (l, r) in enumerate(zip(left, right)):
        if abs(r - l) > threshold:
            if i - last > quiet:
                print("%.3f" % (i * 1000 / rate))
            last = i


main()
