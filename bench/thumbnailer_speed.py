#!/usr/bin/env python3
"""Whole-process timing of the executables against fixed references.

  bench/thumbnailer_speed.py [--runs N] [--no-extra-fonts] BUILD_DIR

Thumbnails: `vantel-thumbnailer -s SIZE` on the Warm Sunset example against
`gdk-pixbuf-thumbnailer -s SIZE` on a fixed 640 x 480 photo that the script
makes (the same bytes on every machine), interleaved, N runs each (default
30), at sizes 128, 256, 512 and 1024, first with the system's fonts, then
with 2,000 more font files installed in a folder of their own (copies of an
installed face under other names, with their fontconfig cache built first,
removed afterwards; needs root). Prints the medians, the ratio and the peak
resident memory of each.

Then the other executables: `vantel color '#ff8000' --json` against `true`,
`vantel-quicklook --output` at 640 x 480 against the thumbnailer at 640, and
the peak memory of `vantel show --json` on a 1,000,000-entry swatch-exchange
file.

Targets: thumbnail ratio at 256 at most 0.35 with either set of fonts, peak
at most 12 MiB; `color` at most 3 times `true`; `--output` at most 1.1 times
the thumbnailer; `show --json` under 200 MiB."""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
EXAMPLE = os.path.join(ROOT, "data", "examples", "warm-sunset.color-palette")
SIZES = (128, 256, 512, 1024)
EXTRA_FONTS = 2000
EXTRA_FONT_DIR = "/usr/local/share/fonts/vantel-bench-extra-fonts"
FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def png(path, width, height, pixel):
    """Writes an RGB PNG whose pixel (x, y) is pixel(x, y)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(chunk(b"IEND", b""))


def make_photo(path):
    """A photo-like picture: smooth gradients under deterministic grain, so
    that it compresses like a photograph rather than a flat image."""
    state = [0x2545F491]

    def grain():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x
        return (x & 31) - 16

    def pixel(x, y):
        r = 40 + x * 180 // 640 + grain()
        g = 90 + y * 120 // 480 + grain()
        b = 200 - (x + y) * 150 // 1120 + grain()
        return bytes(max(0, min(255, v)) for v in (r, g, b))

    png(path, 640, 480, pixel)


def run(argv):
    """Wall time of one run in ms."""
    start = time.perf_counter()
    result = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = (time.perf_counter() - start) * 1000
    if result.returncode != 0:
        sys.exit(f"{argv[0]} failed: {result.stderr.decode()}")
    return elapsed


def peak_rss_kib(argv):
    """Peak resident memory of one run, in KiB. A child of this Python process
    would inherit its size as the high-water mark, so GNU time, a small
    process, starts the program."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=True)
    return int(result.stderr.decode().strip().splitlines()[-1])


def compare(commands, runs):
    """Interleaved medians (ms) and peaks (KiB) of named commands."""
    for argv in commands.values():  # warm the page cache
        run(argv)
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, argv in commands.items():
            times[name].append(run(argv))
    medians = {name: statistics.median(t) for name, t in times.items()}
    peaks = {name: max(peak_rss_kib(argv) for _ in range(3)) for name, argv in commands.items()}
    return medians, peaks


def thumbnails(build_dir, photo, work, runs, label):
    ours = os.path.join(build_dir, "bin", "vantel-thumbnailer")
    pixbuf = shutil.which("gdk-pixbuf-thumbnailer")
    out = os.path.join(work, "out.png")
    print(f"\nthumbnails, {label}")
    print(f"{'size':>6} {'vantel ms':>10} {'pixbuf ms':>10} {'ratio':>6} {'vantel MiB':>11} {'pixbuf MiB':>11}")
    for size in SIZES:
        medians, peaks = compare({"vantel": [ours, "-s", str(size), EXAMPLE, out],
                                  "pixbuf": [pixbuf, "-s", str(size), photo, out]}, runs)
        print(f"{size:>6} {medians['vantel']:>10.2f} {medians['pixbuf']:>10.2f} "
              f"{medians['vantel'] / medians['pixbuf']:>6.2f} {peaks['vantel'] / 1024:>11.2f} "
              f"{peaks['pixbuf'] / 1024:>11.2f}")


class ExtraFonts:
    """2,000 font files in a system font folder, cached, for the length of a
    with-block. The thumbnailer reads the system's font caches, so this
    folder is where a desktop's many fonts would be."""

    def __enter__(self):
        if os.path.exists(EXTRA_FONT_DIR):
            sys.exit(f"{EXTRA_FONT_DIR} exists: remove it first")
        os.makedirs(EXTRA_FONT_DIR)
        for i in range(EXTRA_FONTS):
            os.link(FONT_SOURCE, os.path.join(EXTRA_FONT_DIR, f"bench-face-{i:04d}.ttf"))
        subprocess.run(["fc-cache", "-s", EXTRA_FONT_DIR], check=True)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(EXTRA_FONT_DIR, ignore_errors=True)
        # fc-cache drops the caches of folders that no longer exist.
        subprocess.run(["fc-cache", "-s", "-r", os.path.dirname(EXTRA_FONT_DIR)], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return False


def large_ase(path, entries):
    """A swatch-exchange file of `entries` RGB colours named "c"."""
    name = "c\0".encode("utf-16-be")
    body = struct.pack(">H", len(name) // 2) + name + b"RGB " + struct.pack(">fffH", 0.2, 0.4, 0.6, 2)
    block = struct.pack(">HI", 1, len(body)) + body
    with open(path, "wb") as f:
        f.write(b"ASEF" + struct.pack(">HHI", 1, 0, entries))
        f.write(block * entries)


def executables(build_dir, work, runs):
    cli = os.path.join(build_dir, "bin", "vantel")
    quicklook = os.path.join(build_dir, "bin", "vantel-quicklook")
    thumbnailer = os.path.join(build_dir, "bin", "vantel-thumbnailer")
    print("\nother executables")
    medians, _ = compare({"color": [cli, "color", "#ff8000", "--json"], "true": ["/bin/true"]}, runs)
    print(f"vantel color --json {medians['color']:.2f} ms, true {medians['true']:.2f} ms: "
          f"ratio {medians['color'] / medians['true']:.2f} (target at most 3)")
    if os.access(quicklook, os.X_OK):
        out = os.path.join(work, "out.png")
        medians, _ = compare({"output": [quicklook, "--output", out, EXAMPLE],
                              "thumbnail": [thumbnailer, "-s", "640", EXAMPLE, out]}, runs)
        print(f"vantel-quicklook --output {medians['output']:.2f} ms, thumbnailer -s 640 "
              f"{medians['thumbnail']:.2f} ms: ratio {medians['output'] / medians['thumbnail']:.2f} "
              f"(target at most 1.1)")
    ase = os.path.join(work, "million.ase")
    large_ase(ase, 1_000_000)
    peak = peak_rss_kib([cli, "show", "--json", ase])
    print(f"vantel show --json of 1,000,000 entries: peak {peak / 1024:.1f} MiB (target under 200 MiB)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--no-extra-fonts", action="store_true", help="skip the run with 2,000 more fonts")
    args = parser.parse_args()
    if not shutil.which("gdk-pixbuf-thumbnailer"):
        sys.exit("gdk-pixbuf-thumbnailer is not installed (package libgdk-pixbuf2.0-bin)")
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time is not installed (package time)")
    with tempfile.TemporaryDirectory() as work:
        photo = os.path.join(work, "photo-640x480.png")
        make_photo(photo)
        thumbnails(args.build_dir, photo, work, args.runs, "system fonts")
        if args.no_extra_fonts:
            pass
        elif os.geteuid() != 0:
            print(f"\n(no run with {EXTRA_FONTS} more fonts: it installs them under /usr/local and needs root)")
        else:
            with ExtraFonts():
                thumbnails(args.build_dir, photo, work, args.runs, f"{EXTRA_FONTS} more fonts")
        executables(args.build_dir, work, args.runs)
    print("\ntargets: ratio at 256 at most 0.35 with either set of fonts; vantel peak at most 12 MiB")


main()
