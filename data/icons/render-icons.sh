#!/bin/sh
# Renders the bitmap icon sizes from quorvane.svg. The PNGs are committed so the
# build needs no renderer; run this again after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "hicolor/${size}x${size}/quorvane.png" quorvane.svg
done
