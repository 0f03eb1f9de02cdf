#!/usr/bin/env python3
"""Time from a key to an editor's last output, on a pseudo-terminal of 80 x 25.

    bench/key_latency.py NAME FILE SETTLE -- COMMAND...

NAME picks the editor's keys (yorla, yorla-utf8, vim, nano, joe, jstar, micro, ne). The editor is started on FILE in the
file's directory; once its output has stayed quiet for SETTLE seconds (long enough to read the
file: a reading editor may say nothing for a while), the jump to the end of the text is sent
("end": until the last line is drawn) and then one character typed there ("key"). Each figure
is the time from writing the key's last byte to the last byte the editor wrote before falling
quiet for QUIET seconds, so it holds everything the key caused: a redraw, a status line, a
line number counted in idle time. Prints "end_ms key_ms" on one line; "- -" when the editor
did not answer.
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

QUIET = 0.5      # seconds without output that end a measurement
START_LIMIT = 300  # seconds for the editor to read the file and draw its first screen

# Per editor: keys before the measured ones (each waited out), the jump to the end, and the keys
# before the typed character.
KEYS = {
    "yorla": {"start": [b"\r"], "end": b"\x11c", "before": [], "char": b"#"},
    "vim": {"start": [], "end": b"G", "before": [b"A"], "char": b"#"},
    "nano": {"start": [], "end": b"\x1b/", "before": [], "char": b"#"},
    "joe": {"start": [], "end": b"\x0bv", "before": [], "char": b"#"},
    "ne": {"start": [], "end": b"\x0bMoveEOF\r", "before": [], "char": b"#"},
    "jstar": {"start": [], "end": b"\x11c", "before": [], "char": b"#"},
    "micro": {"start": [], "end": b"\x1b[1;5F", "before": [], "char": b"#"},
}
for other in ("yorla-utf8", "before", "before-utf8"):  # Yorla in the other form, an earlier build
    KEYS[other] = KEYS["yorla"]


def drain(fd, quiet, limit):
    """Reads until the output stays quiet; returns the time of the last byte (or None)."""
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
        SEEN.extend(data)
        last = time.monotonic()


def measure(fd, key):
    os.write(fd, key)
    sent = time.monotonic()
    last = drain(fd, QUIET, 60)
    return None if last is None else (last - sent) * 1000.0


SEEN = bytearray()  # everything since the last measurement started, for YORLA_BENCH_SHOW


def main():
    name, file, settle = sys.argv[1], sys.argv[2], float(sys.argv[3])
    command = sys.argv[sys.argv.index("--") + 1:]
    keys = KEYS[name]
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(os.path.dirname(os.path.abspath(file)))
        os.environ["TERM"] = "xterm-256color"
        os.execvp(command[0], command)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    end = key = None
    try:
        if drain(fd, settle, START_LIMIT) is not None:
            for k in keys["start"]:
                os.write(fd, k)
                drain(fd, settle, START_LIMIT)
            SEEN.clear()
            end = measure(fd, keys["end"])
            if os.environ.get("YORLA_BENCH_SHOW"):
                sys.stderr.write(repr(bytes(SEEN[-3000:])) + "\n")
            for k in keys["before"]:
                os.write(fd, k)
                drain(fd, QUIET, 60)
            key = measure(fd, keys["char"])
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    fmt = lambda v: "-" if v is None else f"{v:.1f}"
    print(fmt(end), fmt(key))


if __name__ == "__main__":
    main()
