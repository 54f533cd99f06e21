#!/usr/bin/env python3
"""Reads a screenshot of the preview window (binary PPM of the window alone).

  window_pixels.py look PPM
      "WIDTH HEIGHT BACKGROUND DARKEST LIGHTEST": the size, the colour near the
      top-right corner (the window background; no text lies there), and the
      darkest and lightest channel means of the title's ink, the pixels of
      its line box that differ from the background.
  window_pixels.py stray PPM row|column INDEX RRGGBB...
      "COUNT [X,Y=RRGGBB]...": the pixels of that row or column that are
      within 2 per channel of none of the colours, the first few named. A
      picture stretched from fewer pixels blends colours across each edge."""
import sys

from ppm_colors import read_ppm


def pixel(rows, x, y):
    return bytes(rows[y][x * 3:x * 3 + 3])


def look(path):
    with open(path, "rb") as f:
        width, height, rows, _ = read_ppm(f.read())
    scale = width / 640
    background = pixel(rows, width - int(10 * scale), int(10 * scale))
    # The title's line box: from its drawing point 36 points below the top, 18 up; 12 to 200 across.
    means = []
    for y in range(int(18 * scale), int(36 * scale)):
        for x in range(int(12 * scale), int(200 * scale)):
            p = pixel(rows, x, y)
            if max(abs(p[c] - background[c]) for c in range(3)) > 40:
                means.append(sum(p) // 3)
    print(width, height, background.hex().upper(), min(means, default=-1), max(means, default=-1))


def stray(path, direction, index, colours):
    with open(path, "rb") as f:
        width, height, rows, _ = read_ppm(f.read())
    targets = [bytes.fromhex(c) for c in colours]
    points = [(x, index) for x in range(width)] if direction == "row" else [(index, y) for y in range(height)]
    odd = []
    for x, y in points:
        p = pixel(rows, x, y)
        if not any(all(abs(p[c] - t[c]) <= 2 for c in range(3)) for t in targets):
            odd.append(f"{x},{y}={p.hex().upper()}")
    print(len(odd), *odd[:6])


def extent(path):
    with open(path, "rb") as f:
        width, height, rows, _ = read_ppm(f.read())
    background = pixel(rows, width - 3, 3)
    box = [width, height, -1, -1]
    for y in range(height):
        for x in range(width):
            p = pixel(rows, x, y)
            if max(abs(p[c] - background[c]) for c in range(3)) > 8:
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    print(*box)


def ink(path):
    with open(path, "rb") as f:
        width, height, rows, _ = read_ppm(f.read())
    print(sum(1 for y in range(min(56, height))
              if any(sum(pixel(rows, x, y)) // 3 < 90 for x in range(min(300, width)))))


if sys.argv[1] == "look":
    look(sys.argv[2])
elif sys.argv[1] == "stray":
    stray(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:])
elif sys.argv[1] == "ink":
    ink(sys.argv[2])
elif sys.argv[1] == "extent":
    extent(sys.argv[2])
else:
    sys.exit(__doc__)
