#!/usr/bin/env python3
"""Draws the bull's-eye icon: concentric red and yellow rings outlined in black.

Writes quorvane-16.png and quorvane-32.png beside this script as 4-bit indexed
PNGs with a palette of the classic 16-colour set (plus transparency), so the
icons keep the crisp look of 16-colour icons. Standard library only:

    python3 ui/icons/make_icons.py
"""

import math
import os
import struct
import zlib

TRANSPARENT = (0, 0, 0)
PALETTE = [
    TRANSPARENT,
    (0, 0, 0),  # black
    (128, 0, 0),  # maroon: red edges against black
    (128, 128, 0),  # olive: yellow edges against black
    (255, 0, 0),  # red
    (255, 255, 0),  # yellow
]
BLACK, RED, YELLOW = (0, 0, 0), (255, 0, 0), (255, 255, 0)

# Bands from the rim inwards, as (outer radius in pixels, colour). The 16-pixel
# icon has fewer rings so that each stays at least a pixel wide.
RINGS = {
    32: [(16.0, BLACK), (15.0, RED), (12.0, BLACK), (11.0, YELLOW), (8.5, BLACK),
         (7.5, RED), (5.0, BLACK), (4.0, YELLOW), (2.5, BLACK), (1.75, RED)],
    16: [(8.0, BLACK), (7.0, RED), (5.25, BLACK), (4.5, YELLOW), (3.0, BLACK),
         (2.25, RED)],
}
SUBSAMPLES = 8


def colour_at(rings, r):
    colour = None
    for outer, band in rings:
        if r <= outer:
            colour = band
    return colour


def nearest(colour):
    return min(range(1, len(PALETTE)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], colour)))


def draw(size):
    rings = RINGS[size]
    centre = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = []
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    px = x + (sx + 0.5) / SUBSAMPLES - centre
                    py = y + (sy + 0.5) / SUBSAMPLES - centre
                    colour = colour_at(rings, math.hypot(px, py))
                    if colour is not None:
                        hits.append(colour)
            if len(hits) * 2 < SUBSAMPLES * SUBSAMPLES:
                row.append(0)
            else:
                mean = tuple(sum(c[i] for c in hits) / len(hits) for i in range(3))
                row.append(nearest(mean))
        rows.append(row)
    return rows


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
