"""Runs a program and notes how much of a recording had been written when
each piece of its standard output arrived.

Usage: python3 echo_times.py RECORDING OUT -- PROGRAM ARGS...

Writes OUT: one line per piece read, the recording's size in bytes at that
moment, a tab, and the piece with its line ends as \\n. Ends with the
program's status.
"""
import os
import subprocess
import sys


def main():
    recording, out = sys.argv[1], sys.argv[2]
    command = sys.argv[sys.argv.index("--") + 1 :]
    program = subprocess.Popen(command, stdout=subprocess.PIPE)
    pieces = []
    while True:
        piece = os.read(program.stdout.fileno(), 4096)
        if not piece:
            break
        pieces.append((os.path.getsize(recording), piece.decode("utf-8", "replace")))
    status = program.wait()
    with open(out, "w") as lines:
        for size, piece in pieces:
            lines.write("%d\t%s\n" % (size, piece.replace("\n", "\\n")))
    sys.exit(status)


main()
