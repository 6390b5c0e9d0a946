#!/usr/bin/env python3
"""Draws the About window's icon, a lit light bulb with short rays, at 16x16
and 32x32, and writes each as a 4-bit indexed PNG (16 colours at most).

Standard library only, so anyone can redraw the icons:
    python3 data/icons/make_about_icons.py
writes about-16.png and about-32.png beside this script.
"""

import math
import os
import struct
import zlib

# Index 0 is transparent; the others are opaque.
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (40, 32, 16),     # 1 outline
    (255, 214, 0),    # 2 glass, lit
    (255, 244, 150),  # 3 glass, glowing centre
    (255, 255, 255),  # 4 highlight
    (220, 150, 0),    # 5 glass, shaded edge
    (150, 150, 160),  # 6 screw base
    (95, 95, 105),    # 7 screw base, threads
    (255, 170, 0),    # 8 rays
    (200, 120, 40),   # 9 filament
]

# Shapes on a unit square, y pointing down; scaled to the icon's size.
GLASS_CENTRE = (0.5, 0.40)
GLASS_RADIUS = 0.25
NECK_TOP, NECK_BOTTOM = 0.56, 0.70
NECK_HALF_TOP, NECK_HALF_BOTTOM = 0.17, 0.13
BASE_TOP, BASE_BOTTOM, BASE_HALF = 0.70, 0.86, 0.12
TIP_BOTTOM, TIP_HALF = 0.92, 0.06
# Rays: directions in degrees (0 = right, counter-clockwise), inner and outer radius.
RAY_ANGLES = (0, 35, 90, 145, 180)
RAY_INNER, RAY_OUTER = 0.32, 0.46


def inside_glass(x, y, grow=0.0):
    cx, cy = GLASS_CENTRE
    if math.hypot(x - cx, y - cy) <= GLASS_RADIUS + grow:
        return True
    # The neck narrows from the globe down to the screw base; it is shrunk
    # sideways only, since the globe and the base close it above and below.
    if NECK_TOP - grow <= y <= NECK_BOTTOM + max(grow, 0.0):
        t = (y - NECK_TOP) / (NECK_BOTTOM - NECK_TOP)
        half = NECK_HALF_TOP + (NECK_HALF_BOTTOM - NECK_HALF_TOP) * min(max(t, 0.0), 1.0)
        return abs(x - 0.5) <= half + grow
    return False


def inside_base(x, y, grow=0.0):
    if BASE_TOP - grow <= y <= BASE_BOTTOM + grow and abs(x - 0.5) <= BASE_HALF + grow:
        return True
    return BASE_BOTTOM <= y <= TIP_BOTTOM + grow and abs(x - 0.5) <= TIP_HALF + grow


def on_ray(x, y, width):
    cx, cy = GLASS_CENTRE
    for angle in RAY_ANGLES:
        dx, dy = math.cos(math.radians(angle)), -math.sin(math.radians(angle))
        along = (x - cx) * dx + (y - cy) * dy
        across = abs(-(x - cx) * dy + (y - cy) * dx)
        if RAY_INNER <= along <= RAY_OUTER and across <= width:
            return True
    return False


def on_filament(x, y, px):
    cx, cy = GLASS_CENTRE
    wire = abs(abs(x - cx) - 0.07) <= 0.5 * px and cy + 0.02 <= y <= NECK_BOTTOM
    coil_y = cy + 0.02 - 0.03 * abs(math.sin((x - cx) * math.pi / 0.07))
    coil = abs(x - cx) <= 0.07 and abs(y - coil_y) <= 0.5 * px
    return wire or coil


def colour_at(x, y, size):
    px = 1.0 / size
    cx, cy = GLASS_CENTRE
    if inside_base(x, y):
        thread = int((y - BASE_TOP) / (BASE_BOTTOM - BASE_TOP) * 4) % 2
        return 7 if thread or y > BASE_BOTTOM else 6
    if inside_glass(x, y):
        if not inside_glass(x, y, grow=-px):
            return 1
        d = math.hypot(x - cx, y - cy)
        # A small white gleam at the upper left of the globe.
        if math.hypot(x - (cx - 0.10), y - (cy - 0.10)) <= max(0.05, 1.2 * px):
            return 4
        # The filament: two wires up from the neck and a coil across them.
        if size >= 32 and on_filament(x, y, px):
            return 9
        if d <= 0.12:
            return 3
        if x > cx + 0.10 and d > 0.16:
            return 5
        return 2
    if inside_base(x, y, grow=px):
        return 1
    if on_ray(x, y, max(0.6 * px, 0.03)):
        return 8
    return 0


def draw(size):
    # Sample each pixel's centre; hard edges suit a 16-colour icon.
    return [[colour_at((col + 0.5) / size, (row + 0.5) / size, size) for col in range(size)]
            for row in range(size)]


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for i in range(0, size, 2):
            raw.append(row[i] << 4 | (row[i + 1] if i + 1 < size else 0))
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)  # 4-bit palette
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    transparency = bytes([0] + [255] * (len(PALETTE) - 1))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(png_chunk(b"IHDR", header))
        out.write(png_chunk(b"PLTE", palette))
        out.write(png_chunk(b"tRNS", transparency))
        out.write(png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(png_chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32):
        write_png(os.path.join(here, f"about-{size}.png"), draw(size))


if __name__ == "__main__":
    main()
