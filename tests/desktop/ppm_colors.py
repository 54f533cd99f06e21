#!/usr/bin/env python3
"""Finds colours in a binary PPM screenshot or a PNG thumbnail.

  ppm_colors.py PICTURE RRGGBB...

For each colour prints "RRGGBB COUNT X0 Y0 X1 Y1": how many pixels lie within
2 per channel of it, and their bounding box (or "RRGGBB 0" when none). PNG
files are read with GdkPixbuf (Debian's /usr/bin/python3 has it)."""
import sys


def read_ppm(data):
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
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)], 3


def read_png(path):
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    if pixbuf.get_bits_per_sample() != 8:
        sys.exit("not an 8-bit PNG")
    data, stride, step = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
    width, height = pixbuf.get_width(), pixbuf.get_height()
    return width, height, [data[y * stride:y * stride + width * step] for y in range(height)], step


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    width, height, rows, step = read_png(path) if data.startswith(b"\x89PNG") else read_ppm(data)
    # Each distinct colour once, with its count and bounding box.
    seen = {}
    for y, row in enumerate(rows):
        for x in range(width):
            p = bytes(row[x * step:x * step + 3])
            box = seen.get(p)
            if box is None:
                seen[p] = [1, x, y, x, y]
            else:
                box[0] += 1
                box[1], box[2] = min(box[1], x), min(box[2], y)
                box[3], box[4] = max(box[3], x), max(box[4], y)
    for text in sys.argv[2:]:
        target = bytes.fromhex(text)
        count, box = 0, [width, height, -1, -1]
        for p, (n, x0, y0, x1, y1) in seen.items():
            if all(abs(p[c] - target[c]) <= 2 for c in range(3)):
                count += n
                box = [min(box[0], x0), min(box[1], y0), max(box[2], x1), max(box[3], y1)]
        print(text, count, *(box if count else []))


if __name__ == "__main__":
    main()
