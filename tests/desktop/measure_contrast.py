"""Contrast of texts on a screenshot, read from a binary PPM (P6) image.

Usage: measure_contrast.py IMAGE NEEDED NAME=LEFT,TOP,WIDTH,HEIGHT...

In each area the commonest colour is the background and the text is the
colour, among those covering a few pixels, farthest from it in contrast
(smoothed edges lie between the two). Prints each area's figure; exits 1 if
one is under NEEDED or an area is drawn on a light background, which means
the dark theme did not take.
"""
import sys
from collections import Counter


def read_ppm(path):
    with open(path, "rb") as image:
        data = image.read()
    fields, at = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, with # comments between
        while data[at : at + 1].isspace():
            at += 1
        if data[at : at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1 :]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    needed = float(sys.argv[2])
    failed = False
    for area in sys.argv[3:]:
        name, box = area.split("=")
        left, top, w, h = (int(v) for v in box.split(","))
        counts = Counter()
        for y in range(max(top, 0), min(top + h, height)):
            row = (y * width) * 3
            for x in range(max(left, 0), min(left + w, width)):
                counts[tuple(pixels[row + 3 * x : row + 3 * x + 3])] += 1
        if not counts:
            print(f"{name}: outside the image")
            failed = True
            continue
        background = counts.most_common(1)[0][0]
        text = max((c for c, n in counts.items() if n >= 3), key=lambda c: contrast(c, background))
        ratio = contrast(text, background)
        hex_of = lambda c: "#%02x%02x%02x" % c
        print(f"{name}: {ratio:.2f}:1, {hex_of(text)} on {hex_of(background)}")
        if ratio < needed or luminance(background) > 0.2:
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
