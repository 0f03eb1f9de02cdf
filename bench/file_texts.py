#!/usr/bin/env python3
"""Writes the benchmark texts: prose lines of 40-80 characters, Russian and English mixed, as
UTF-8 for the other editors and in Yorla's own encoding (data/charset.txt) for Yorla.

    file_texts.py CHARSET MEGABYTES OUT_UTF8 OUT_YORLA
"""
import random
import sys

ENGLISH = ("the quick brown fox jumps over a lazy dog while old friends write long letters "
           "about gardens rivers winter evenings books music trains and the small town where "
           "they grew up together under tall trees near the quiet harbour").split()
RUSSIAN = ("в лесу родилась ёлочка в лесу она росла зимой и летом стройная зелёная была "
           "мы писали письма друзьям о реке о саде о долгих вечерах и старом городе где "
           "прошло детство под высокими деревьями у тихой гавани").split()


def charset(path):
    table = {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if len(parts) >= 2 and parts[0].isdigit() and parts[1].startswith("U+"):
            code, uni = int(parts[0]), chr(int(parts[1][2:], 16))
            table.setdefault(uni, code)
    return table


def lines(total_bytes, rng):
    size = 0
    while size < total_bytes:
        words = ENGLISH if rng.random() < 0.5 else RUSSIAN
        target = rng.randint(39, 79)  # and the full stop
        line = rng.choice(words).capitalize()
        while True:
            w = rng.choice(words)
            if len(line) + 1 + len(w) > target:
                break
            line += " " + w
        if len(line) < 40:
            line = (line + " " + " ".join(rng.choice(words) for _ in range(8)))[:target].rstrip()
        line += "."
        size += len(line.encode("utf-8")) + 1
        yield line


def main():
    table = charset(sys.argv[1])
    megabytes = int(sys.argv[2])
    rng = random.Random(1)
    with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as utf8, \
            open(sys.argv[4], "wb") as own:
        for line in lines(megabytes * 1000 * 1000, rng):
            utf8.write(line + "\n")
            own.write(bytes(table[c] for c in line) + b"\n")


main()
