"""The tones of a recording: where each starts and ends, in milliseconds.

Usage: python3 tone_onsets.py FILE RATE   (16-bit mono samples, raw or WAV)

A tone starts at the first sample above a tenth of the loudest one after at
least 5 ms below it, and ends at the last sample above it before the next
such silence. Prints one line per tone: its start and end in ms.
"""
import array
import sys


def samples_of(path):
    data = open(path, "rb").read()
    if data[:4] == b"RIFF":
        at = data.find(b"data")
        size = int.from_bytes(data[at + 4 : at + 8], "little")
        data = data[at + 8 : at + 8 + size]
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def main():
    samples = samples_of(sys.argv[1])
    rate = int(sys.argv[2])
    peak = max((abs(s) for s in samples), default=0)
    if peak == 0:
        return
    threshold = peak / 10
    silence = rate * 5 // 1000
    start = None
    last = None
    for i, s in enumerate(samples):
        if abs(s) < threshold:
            if start is not None and i - last > silence:
                print("%.3f %.3f" % (start * 1000 / rate, last * 1000 / rate))
                start = None
            continue
        if start is None:
            start = i
        last = i
    if start is not None:
        print("%.3f %.3f" % (start * 1000 / rate, last * 1000 / rate))


main()
