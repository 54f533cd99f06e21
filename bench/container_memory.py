#!/usr/bin/env python3
"""Whole-process time and peak memory of importing large container files.

  bench/container_memory.py BUILD_DIR

Writes, in a temporary folder, a LibreOffice colour table, a Krita palette
and a Procreate swatches file of realistic shape and large size, and for the
two archive formats one whose inner XML or JSON is as large as the reader
allows, then runs `vantel show` on each and prints its wall time and peak
resident memory (GNU time). The C++ benchmark bench_container_import cannot
see what libxml2, minizip and zlib allocate; this can."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import zipfile


def peak(argv):
    """Wall time in ms and peak resident memory in MiB of one run."""
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    elapsed = (time.perf_counter() - start) * 1000
    if result.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed: {result.stderr.decode()}")
    return elapsed, int(result.stderr.decode().strip().splitlines()[-1]) / 1024


def soc(colors):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>\n<ooo:color-table xmlns:ooo="http://openoffice.org/2004/office" '
             'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0">\n']
    lines += [f'  <draw:color draw:name="Colour {i}" draw:color="#{i & 0xFFFFFF:06x}"/>\n' for i in range(colors)]
    return "".join(lines + ["</ooo:color-table>\n"])


def color_set(colors, columns=16):
    entries = []
    for column in range(columns):
        for row in range(colors // columns):
            i = row * columns + column
            entries.append(
                f' <ColorSetEntry spot="false" bitdepth="U8" id="{i}" name="Colour {i}">\n'
                f'  <RGB space="sRGB-elle-V2-srgbtrc.icc" b="{(i & 255) / 255}" g="{(i >> 8 & 255) / 255}" '
                f'r="{(i >> 16 & 255) / 255}"/>\n  <Position column="{column}" row="{row}"/>\n </ColorSetEntry>\n')
    return '<ColorSet name="Large" version="1.0" columns="16">\n' + "".join(entries) + "</ColorSet>\n"


def swatches(count):
    return json.dumps({"name": "Large", "swatches": [
        {"hue": (i % 360) / 360, "saturation": (i % 100) / 100, "brightness": (i % 97) / 97, "alpha": 1,
         "colorSpace": 0} for i in range(count)]})


def write_zip(path, entries):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in entries:
            archive.writestr(name, text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    args = parser.parse_args()
    vantel = os.path.join(args.build_dir, "bin", "vantel")
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time is not installed (package time)")
    with tempfile.TemporaryDirectory() as work:
        files = []

        def add(name, label, size):
            files.append((os.path.join(work, name), label, size))

        text = soc(100000)
        open(os.path.join(work, "large.soc"), "w").write(text)
        add("large.soc", "SOC, 100,000 colours", len(text))
        text = color_set(100000)
        write_zip(os.path.join(work, "large.kpl"), [("mimetype", "krita/x-colorset"), ("colorset.xml", text)])
        add("large.kpl", "KPL, 100,000 colours", len(text))
        # As many small swatches as the XML reader's 2^20 nodes hold (two
        # elements and four attributes each).
        entry = '<ColorSetEntry name="x"><sRGB r="0" g="0" b="0"/></ColorSetEntry>\n'
        text = "<ColorSet>" + entry * ((1 << 20) // 6 - 1) + "</ColorSet>"
        write_zip(os.path.join(work, "limit.kpl"), [("colorset.xml", text)])
        add("limit.kpl", "KPL, colour set at the node bound", len(text))
        text = swatches(30000)
        write_zip(os.path.join(work, "large.swatches"), [("Swatches.json", text)])
        add("large.swatches", "Procreate, 30,000 swatches", len(text))
        count = 40000
        while len(text := swatches(count)) > (4 << 20):
            count -= 1000
        write_zip(os.path.join(work, "limit.swatches"), [("Swatches.json", text)])
        add("limit.swatches", "Procreate, Swatches.json near its 4 MiB bound", len(text))

        baseline = peak([vantel, "formats"])
        print(f"{'vantel formats (baseline)':48} {baseline[0]:8.0f} ms {baseline[1]:8.1f} MiB")
        for path, label, size in files:
            elapsed, mib = peak([vantel, "show", path])
            print(f"{label:48} {elapsed:8.0f} ms {mib:8.1f} MiB   text {size / 1e6:6.1f} MB, "
                  f"file {os.path.getsize(path) / 1e6:6.1f} MB")


if __name__ == "__main__":
    main()
