#!/usr/bin/env python3
"""Draws the bull's-eye icon: concentric red and yellow rings outlined in black.

Writes quorvane-16.png and quorvane-32.png beside this script as 4-bit indexed
PNGs with colours of the classic 16-colour set (plus transparency), drawn
without blending, so the icons keep the crisp look of 16-colour icons.
Standard library only:

    python3 data/icons/make_icons.py
"""

import math
import os
import struct
import zlib

TRANSPARENT = (0, 0, 0)
PALETTE = [
    TRANSPARENT,
    (0, 0, 0),  # black
    (255, 0, 0),  # red
    (255, 255, 0),  # yellow
]
CLEAR, BLACK, RED, YELLOW = range(4)

# The rings as the larger icons draw them: discs from the rim inwards, as
# (radius in pixels, fill), each edged in black. A disc holds the pixels whose
# centres lie within its radius; its edge is those of them beside a pixel
# outside it, a line one pixel thin that no two fills reach across.
DISCS = {
    32: [(16.0, RED), (12.5, YELLOW), (9.5, RED), (6.5, YELLOW), (3.5, RED)],
    # Fewer rings, so each still shows.
    16: [(8.0, RED), (5.2, YELLOW), (2.9, RED)],
}
SIDES = ((1, 0), (-1, 0), (0, 1), (0, -1))


def draw(size):
    centre = size / 2

    def inside(radius, x, y):
        return math.hypot(x + 0.5 - centre, y + 0.5 - centre) < radius

    def colour_at(x, y):
        colour = CLEAR
        for radius, fill in DISCS[size]:
            if not inside(radius, x, y):
                break
            if any(not inside(radius, x + dx, y + dy) for dx, dy in SIDES):
                return BLACK
            colour = fill
        return colour

    return [[colour_at(x, y) for x in range(size)] for y in range(size)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for i in range(0, size, 2):
            raw.append(row[i] << 4 | row[i + 1])
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE)
    alpha = bytes([0])  # index 0 is transparent, the rest opaque
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"tRNS", alpha) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32):
        with open(os.path.join(here, "quorvane-%d.png" % size), "wb") as out:
            out.write(png(draw(size)))


if __name__ == "__main__":
    main()
