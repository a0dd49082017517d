#!/usr/bin/env python3
"""Contact sheet of the palette-indexed pictures in content/Art: one row per picture, every frame
side by side at the picture's own scale, on a checkerboard of the floor colours, so transparency
and contrast show.

    python3 tools/art_sheet.py [--zoom N] OUT.png [PATTERN ...]

PATTERN is a file-name glob below content/Art (default "*"), e.g. "*Slime" "Bat*". Needs only the
standard library (the PNG is written with zlib), so it runs wherever python3 does. --zoom N
multiplies every picture's own scale (default 1: the size the game draws at a 1280 x 720 screen).
"""
import fnmatch
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Art")
GAP = 8


def parse_colour(text):
    if text == "transparent":
        return (0, 0, 0, 0)
    if not text.startswith("#") or len(text) not in (7, 9):
        raise ValueError("bad colour " + text)
    r, g, b = int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16)
    a = int(text[7:9], 16) if len(text) == 9 else 255
    return (r, g, b, a)


def load(path):
    """Returns (scale, frames) where frames is a list of lists of RGBA rows."""
    palette, scale, frames, rows = {}, 1, [], None
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\r\n").rstrip() for l in f]
    for number, line in enumerate(lines, 1):
        if rows is None:
            if line == "----":
                rows = []
            elif line.startswith("palette:"):
                for entry in line[len("palette:"):].split():
                    char, colour = entry.split("=", 1)
                    palette[char] = parse_colour(colour)
            elif line.startswith("scale:"):
                scale = int(line[len("scale:"):])
            continue
        if not line:
            continue
        if line == "====":
            frames.append(rows)
            rows = []
            continue
        for column, char in enumerate(line, 1):
            if char not in palette:
                raise ValueError("%s:%d column %d: unknown character %r" % (path, number, column, char))
        rows.append([palette[c] for c in line])
    if rows:
        frames.append(rows)
    widths = {len(r) for fr in frames for r in fr}
    heights = {len(fr) for fr in frames}
    if len(widths) != 1 or len(heights) != 1:
        raise ValueError("%s: rows or frames of different sizes" % path)
    return scale, frames


def blend(dst, src):
    a = src[3] / 255.0
    return tuple(int(src[i] * a + dst[i] * (1 - a)) for i in range(3))


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    args, zoom = sys.argv[1:], 1
    if args[:1] == ["--zoom"] and len(args) >= 3:
        zoom, args = int(args[1]), args[2:]
    out, patterns = args[0], args[1:] or ["*"]
    names = sorted(n[:-4] for n in os.listdir(ROOT) if n.endswith(".txt"))
    names = [n for n in names if any(fnmatch.fnmatch(n, p) for p in patterns)]
    pictures = []
    for name in names:
        try:
            scale, frames = load(os.path.join(ROOT, name + ".txt"))
            pictures.append((name, scale * zoom, frames))
        except ValueError as e:
            print("error:", e)
            return 1
    if not pictures:
        print("no pictures match")
        return 1
    row_h = [len(fr[0]) * sc for _, sc, fr in pictures]
    row_w = [len(fr) * (len(fr[0][0]) * sc + GAP) for _, sc, fr in pictures]
    width, height = max(row_w) + GAP, sum(row_h) + GAP * (len(pictures) + 1)
    light, dark = (0x5a, 0x4c, 0x44), (0x4c, 0x40, 0x3a)  # the floor tiles monsters stand on
    pixels = [[light if ((x // 8) + (y // 8)) % 2 else dark for x in range(width)] for y in range(height)]
    y0 = GAP
    for (name, scale, frames), h in zip(pictures, row_h):
        print("%4d  %s (%d frames)" % (y0, name, len(frames)))
        x0 = GAP
        for frame in frames:
            for fy, row in enumerate(frame):
                for fx, px in enumerate(row):
                    if px[3] == 0:
                        continue
                    for dy in range(scale):
                        line = pixels[y0 + fy * scale + dy]
                        for dx in range(scale):
                            x = x0 + fx * scale + dx
                            line[x] = blend(line[x], px)
            x0 += len(frame[0]) * scale + GAP
        y0 += h + GAP
    write_png(out, width, height, pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
