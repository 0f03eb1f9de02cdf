#!/usr/bin/env python3
"""Extracts the glyph data under data/glyphs/ from freely licensed bitmap fonts of Debian.

Not run by the build: the extracted glyphs are committed as text, so building needs no font
package. Run it again (from the top of the source tree) to redo them:

    apt-get install -y console-setup-linux xfonts-base pcf2bdf
    python3 tools/extract_glyphs.py

Sources (licences in data/glyphs/LICENSE-*.txt):
  * Terminus Font 8 x 14 and 8 x 16 (SIL Open Font License 1.1), the console-setup PSF builds
    FullCyrSlav-Terminus{14,16} and Uni2-Terminus{14,16}: the ROM sets and the Cyrillic letters
    and signs of the program's 8 x 16 font;
  * Schumacher Clean 8 x 8 (clR8x8, permissive X11 licence): ASCII 32-126 of the 8 x 8 ROM set;
  * misc-fixed 5 x 8 (public domain): Cyrillic letters and signs of the program's 8 x 8 font,
    set one pixel in from the left of the 8 x 8 cell;
  * data/glyphs/drawn-8x8.txt (our own drawings): the 8 x 8 symbols 1-31 and 127, and Ё;
  * the 8 x 8 box drawing and shades are taken from the Terminus 8 x 16 ones (rows chosen so
    that every line survives), which keeps them joining at the cell edges.

Outputs: rom-8x8.txt (0-127), rom-8x14.txt and rom-8x16.txt (0-255, code page 437 shapes),
yorla-8x8.txt (128-255) and yorla-8x16.txt (128-175, 224-255: the codes where the program's
font differs from the ROM shapes).
"""
import gzip
import os
import struct
import subprocess
import sys
import tempfile

CONSOLEFONTS = '/usr/share/consolefonts'
X11MISC = '/usr/share/fonts/X11/misc'
OUT = 'data/glyphs'

CP437_LOW = '\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
# Shapes a font may hold under another code point.
ALTERNATIVES = {'►': '▶', '◄': '◀'}


def cp437(code):
    if code < 32:
        return CP437_LOW[code]
    if code == 127:
        return '⌂'
    return bytes([code]).decode('cp437')


def load_psf(path):
    """PSF1 or PSF2: (width, height, glyph rows as lists of ints, {code point: glyph index})."""
    data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
    umap = {}
    if data[:2] == b'\x36\x04':
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [list(data[4 + i * height:4 + (i + 1) * height]) for i in range(count)]
        if mode & 2:
            pos, index, in_sequence = 4 + count * height, 0, False
            while index < count and pos + 1 < len(data):
                u = struct.unpack('<H', data[pos:pos + 2])[0]
                pos += 2
                if u == 0xFFFF:
                    index, in_sequence = index + 1, False
                elif u == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    umap.setdefault(u, index)
        return 8, height, glyphs, umap
    magic, _, header, flags, count, size, height, width = struct.unpack('<8I', data[:32])
    if magic != 0x864AB572 or width != 8:
        raise SystemExit(f'{path}: not an 8-pixel-wide PSF font')
    glyphs = [list(data[header + i * size:header + (i + 1) * size]) for i in range(count)]
    if flags & 1:
        table, pos, index = data[header + count * size:], 0, 0
        while pos < len(table) and index < count:
            b = table[pos]
            if b == 0xFF:
                index, pos = index + 1, pos + 1
            elif b == 0xFE:
                while table[pos] != 0xFF:
                    pos += 1
            else:
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                umap.setdefault(ord(table[pos:pos + n].decode('utf-8')), index)
                pos += n
    return width, height, glyphs, umap


def load_bdf(path):
    """{encoding: (w, h, xoff, yoff, rows, bits per row)}, ascent."""
    glyphs, ascent = {}, None
    lines = open(path, encoding='latin-1').read().split('\n')
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith('FONT_ASCENT'):
            ascent = int(line.split()[1])
        if line.startswith('STARTCHAR'):
            enc, bbx, rows = None, None, []
            i += 1
            while not lines[i].startswith('ENDCHAR'):
                t = lines[i].split()
                if t and t[0] == 'ENCODING':
                    enc = int(t[1])
                elif t and t[0] == 'BBX':
                    bbx = tuple(int(x) for x in t[1:5])
                elif t and t[0] == 'BITMAP':
                    i += 1
                    while not lines[i].startswith('ENDCHAR'):
                        rows.append(lines[i].strip())
                        i += 1
                    break
                i += 1
            bits = len(rows[0]) * 4 if rows else 8
            glyphs[enc] = bbx + ([int(r, 16) for r in rows], bits)
        i += 1
    return glyphs, ascent


def pcf_to_bdf(pcf, workdir):
    out = os.path.join(workdir, os.path.basename(pcf).replace('.pcf.gz', '.bdf'))
    subprocess.run(['pcf2bdf', '-o', out, pcf], check=True)
    return load_bdf(out)


def render_bdf(glyph, ascent, xshift):
    w, h, xo, yo, rows, bits = glyph
    out = [0] * 8
    top = ascent - (yo + h)
    for r, v in enumerate(rows):
        y = top + r
        for c in range(w):
            x = xo + c + xshift
            if 0 <= y < 8 and 0 <= x < 8 and v >> (bits - 1 - c) & 1:
                out[y] |= 0x80 >> x
    return out


def read_glyph_file(path, height):
    glyphs, code, rows = {}, None, []
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if line.startswith('code '):
            code, rows = int(line.split()[1]), []
        elif code is not None and line and line[0] in '.#':
            rows.append(int(line.replace('.', '0').replace('#', '1'), 2))
            if len(rows) == height:
                glyphs[code], code = rows, None
    return glyphs


def read_charset(path):
    table = {}
    for line in open(path, encoding='utf-8'):
        t = line.split()
        if t and not t[0].startswith('#'):
            table[int(t[0])] = chr(int(t[1][2:], 16))
    return table


class Terminus:
    def __init__(self, height):
        self.fonts = [load_psf(f'{CONSOLEFONTS}/{name}{height}.psf.gz')
                      for name in ('FullCyrSlav-Terminus', 'Uni2-Terminus')]
        self.height = height

    def glyph(self, ch):
        for c in (ch, ALTERNATIVES.get(ch)):
            for _, _, glyphs, umap in self.fonts:
                if c is not None and ord(c) in umap:
                    return glyphs[umap[ord(c)]]
        raise SystemExit(f'Terminus {self.height}: no glyph for U+{ord(ch):04X}')


def write_glyph_file(path, title, height, glyphs, names):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(f'# {title}\n# Generated by tools/extract_glyphs.py; see the LICENSE files here.\n')
        f.write(f'font 8x{height}\n')
        for code in sorted(glyphs):
            ch = names[code]
            f.write(f'\ncode {code} U+{ord(ch):04X}\n')
            for row in glyphs[code]:
                f.write(format(row, '08b').replace('0', '.').replace('1', '#') + '\n')


def main():
    charset = read_charset('data/charset.txt')
    rom_names = {c: (cp437(c) if c else ' ') for c in range(256)}
    t14, t16 = Terminus(14), Terminus(16)
    blank = lambda h: [0] * h

    rom16 = {c: (t16.glyph(cp437(c)) if c not in (0, 32, 255) else blank(16)) for c in range(256)}
    rom14 = {c: (t14.glyph(cp437(c)) if c not in (0, 32, 255) else blank(14)) for c in range(256)}

    with tempfile.TemporaryDirectory() as work:
        clean, clean_ascent = pcf_to_bdf(f'{X11MISC}/clR8x8.pcf.gz', work)
        fixed, fixed_ascent = pcf_to_bdf(f'{X11MISC}/5x8.pcf.gz', work)
    drawn = read_glyph_file(f'{OUT}/drawn-8x8.txt', 8)

    rom8 = {0: blank(8)}
    for c in range(1, 128):
        rom8[c] = drawn[c] if c < 32 or c == 127 else render_bdf(clean[c], clean_ascent, 0)

    # The program's fonts: Russian letters and signs from the sources, box drawing like the ROM.
    own16, own8 = {}, {}
    box_rows = [0, 2, 4, 6, 7, 8, 11, 14]  # keeps the single (7) and double (6, 8) lines
    for c in range(128, 256):
        ch = charset[c]
        if ch == '\u00a0':
            own8[c] = blank(8)
            if c not in range(176, 224):
                own16[c] = blank(16)
            continue
        if 176 <= c <= 223:
            g = rom16[c]
            if c in (176, 177, 178):       # shades: the pattern repeats every two rows
                own8[c] = g[0:8]
            elif c >= 219:                 # blocks
                own8[c] = g[0::2]
            else:
                own8[c] = [g[r] for r in box_rows]
            continue
        own16[c] = t16.glyph(ch)
        own8[c] = drawn[c] if c in drawn else render_bdf(fixed[ord(ch)], fixed_ascent, 1)

    write_glyph_file(f'{OUT}/rom-8x8.txt', 'ROM 8 x 8 glyphs, codes 0-127 (code page 437 shapes)',
                     8, rom8, rom_names)
    write_glyph_file(f'{OUT}/rom-8x14.txt', 'ROM 8 x 14 glyphs, codes 0-255 (code page 437)',
                     14, rom14, rom_names)
    write_glyph_file(f'{OUT}/rom-8x16.txt', 'ROM 8 x 16 glyphs, codes 0-255 (code page 437)',
                     16, rom16, rom_names)
    write_glyph_file(f'{OUT}/yorla-8x8.txt',
                     "The program's 8 x 8 glyphs, codes 128-255 (data/charset.txt)", 8, own8, charset)
    write_glyph_file(f'{OUT}/yorla-8x16.txt',
                     "The program's 8 x 16 glyphs where they differ from the ROM set: codes "
                     '128-175 and 224-255 (data/charset.txt)', 16, own16, charset)


if __name__ == '__main__':
    sys.exit(main())
