#!/usr/bin/env python3
"""Time of a window switch (F6) between two open texts, on a pseudo-terminal of 80 x 25.

    bench/window_switch.py YORLA MEGABYTES [RUNS]

Writes two UTF-8 texts of MEGABYTES each (prose lines of 40-80 characters, Russian and English,
by bench/file_texts.py; 0 gives two texts of one line) into a temporary directory, starts Yorla
on both, waits until it has read them and fallen quiet, and then presses F6 RUNS times (15
unless given). Each figure is the time from writing F6's last byte to the last byte Yorla wrote
before falling quiet for QUIET seconds: the switch, the redraw of the edit area, the header and
the status box. Prints the median and the slowest in milliseconds: "median_ms max_ms".
"""
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import fcntl
import termios

QUIET = 0.3        # seconds without output that end a measurement
START_LIMIT = 300  # seconds to read both texts and draw the first screen
F6 = b"\x1b[17~"


def drain(fd, quiet, limit):
    """Reads until the output stays quiet; the time of the last byte (or None)."""
    last = None
    deadline = time.monotonic() + limit
    while True:
        timeout = quiet if last is not None else max(0.0, deadline - time.monotonic())
        r, _, _ = select.select([fd], [], [], timeout)
        if not r:
            return last
        try:
            data = os.read(fd, 65536)
        except OSError:
            return last
        if not data:
            return last
        last = time.monotonic()


def texts(directory, megabytes):
    here = os.path.dirname(os.path.abspath(__file__))
    names = []
    for name in ("one.txt", "two.txt"):
        path = os.path.join(directory, name)
        if megabytes > 0:
            own = path + ".own"
            subprocess.run([sys.executable, os.path.join(here, "file_texts.py"),
                            os.path.join(here, "..", "data", "charset.txt"), str(megabytes),
                            path, own], check=True)
            os.unlink(own)
        else:
            with open(path, "w") as f:
                f.write(name + "\n")
        names.append(name)
    return names


def main():
    yorla, megabytes = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    with tempfile.TemporaryDirectory() as directory:
        names = texts(directory, megabytes)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(directory)
            os.environ["TERM"] = "xterm-256color"
            os.environ["XDG_STATE_HOME"] = os.path.join(directory, "state")
            os.execv(yorla, [yorla] + names)
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(pid, signal.SIGWINCH)
        times = []
        try:
            if drain(fd, 1.0, START_LIMIT) is not None:
                os.write(fd, b"\r")  # the title box
                drain(fd, 2.0, START_LIMIT)  # both texts read, their lines counted
                for _ in range(runs):
                    os.write(fd, F6)
                    sent = time.monotonic()
                    last = drain(fd, QUIET, 60)
                    if last is not None:
                        times.append((last - sent) * 1000.0)
        finally:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
    if not times:
        print("- -")
    else:
        print(f"{statistics.median(times):.2f} {max(times):.2f}")


if __name__ == "__main__":
    main()
