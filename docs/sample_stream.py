#!/usr/bin/env python3
"""Writes docs/sample.prn: a printer stream as the editor sends it to a 9-pin printer, for the
README's picture (docs/sample-page.png, made by `yorla-render --png`). The Russian letters go as
ESC L bit images and as downloaded characters (ESC & with attribute 8Bh), their dots taken from
the printer font file the build makes:

    python3 docs/sample_stream.py build/Yorla.p9

Without the file they come from the screen's 8 x 8 glyphs (data/glyphs/yorla-8x8.txt) laid into
11 columns."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")


def charset():
    codes = {}
    for line in open(os.path.join(data, "charset.txt"), encoding="utf-8"):
        w = line.split()
        if len(w) >= 2 and w[0].isdigit() and w[1].startswith("U+") and w[0] != "0":
            codes.setdefault(chr(int(w[1][2:], 16)), int(w[0]))
    return codes


def glyphs8x8():
    g, code, rows = {}, None, []
    for line in open(os.path.join(data, "glyphs", "yorla-8x8.txt"), encoding="utf-8"):
        line = line.rstrip("\n")
        if code is not None:
            rows.append(line)
            if len(rows) == 8:
                g[code], code = rows, None
            continue
        if line.startswith("code "):
            code, rows = int(line.split()[1]), []
    return g


def columns(rows):
    """Eleven column bytes, the top dot in the high bit, the 8 glyph columns in columns 1-8."""
    cols = [0] * 11
    for c in range(8):
        b = 0
        for r in range(8):
            if rows[r][c] == "#":
                b |= 0x80 >> r
        cols[c + 1] = b
    return bytes(cols)


def printer_font(path):
    """The 11 glyph columns of each code of a Yorla.p9 file (12-byte records)."""
    data = open(path, "rb").read()
    return {data[i]: data[i + 1:i + 12] for i in range(0, len(data) - 11, 12)}


cs, g = charset(), glyphs8x8()
if len(sys.argv) > 1:
    font = printer_font(sys.argv[1])
else:
    font = {c: columns(rows) for c, rows in g.items()}
ru = lambda s: bytes(cs[ch] for ch in s)
ESC = b"\x1b"
out = bytearray(ESC + b"@" + ESC + b"6" + ESC + b"%\x00\x00\x00")
out += ESC + b"W\x01" + b"Yorla" + ESC + b"W\x00" + b"\r\n\n"
out += b"Printed on paper of PDF by yorla-render, as a 9-pin printer would.\r\n\n"
out += b"Plain, " + ESC + b"Ebold" + ESC + b"F, " + ESC + b"-\x01underlined" + ESC + b"-\x00, "
out += ESC + b"W\x01enlarged" + ESC + b"W\x00, " + ESC + b"4italic" + ESC + b"5.\r\n"
out += b"Bit images: "
text = ru("Привет, мир!")
run = b"".join(font[c] if c >= 128 else bytes(11) for c in ru("Привет"))
out += ESC + b"L" + bytes([len(run) & 0xFF, len(run) >> 8]) + run + b", "
run = b"".join(font[c] if c >= 128 else bytes(11) for c in ru("мир"))
out += ESC + b"L" + bytes([len(run) & 0xFF, len(run) >> 8]) + run + b"!\r\n"
# Downloaded: every Russian letter of the line into the printer's RAM, then the line as text.
line = ru("Загружено в принтер: Съешь же ещё этих мягких французских булок.")
for c in sorted(set(x for x in line if x >= 128)):
    out += ESC + b"&\x00" + bytes([c, c, 0x8B]) + font[c]
out += ESC + b"%\x01" + b"\n" + line + ESC + b"%\x00\r\n\n"
for n in range(1, 9):
    out += b"%d. The quick brown fox jumps over the lazy dog. 0123456789\r\n" % n
out += b"\n\x0c"
open(os.path.join(here, "sample.prn"), "wb").write(out)
