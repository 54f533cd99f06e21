#!/usr/bin/env python3
"""Finds colours in a binary PPM screenshot.

  ppm_colors.py SHOT.ppm RRGGBB...

For each colour prints "RRGGBB COUNT X0 Y0 X1 Y1": how many pixels lie within
2 per channel of it, and their bounding box (or "RRGGBB 0" when none)."""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    for text in sys.argv[2:]:
        target = bytes.fromhex(text)
        count, box = 0, [width, height, -1, -1]
        for y in range(height):
            row = pixels[y * width * 3:(y + 1) * width * 3]
            for x in range(width):
                p = row[x * 3:x * 3 + 3]
                if all(abs(p[c] - target[c]) <= 2 for c in range(3)):
                    count += 1
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        print(text, count, *(box if count else []))


main()
