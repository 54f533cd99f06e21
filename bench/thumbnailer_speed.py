#!/usr/bin/env python3
"""Whole-process timing of the thumbnailer against gdk-pixbuf-thumbnailer.

  bench/thumbnailer_speed.py [--runs N] BUILD_DIR

Runs `vantel-thumbnailer -s 256` on the Warm Sunset example and
`gdk-pixbuf-thumbnailer -s 256` on a 640 x 480 PNG, interleaved, N times each
(default 40), and prints the medians, their ratio and the peak resident
memory of each. Targets: a ratio of at most 0.6 and at most 16 MiB."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=40)
    args = parser.parse_args()
    ours = os.path.join(args.build_dir, "vantel-thumbnailer")
    pixbuf = shutil.which("gdk-pixbuf-thumbnailer")
    if not pixbuf:
        sys.exit("gdk-pixbuf-thumbnailer is not installed (package libgdk-pixbuf2.0-bin)")
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time is not installed (package time)")
    example = os.path.join(ROOT, "data", "examples", "warm-sunset.color-palette")
    with tempfile.TemporaryDirectory() as work:
        photo = os.path.join(ROOT, "..", "shared", "tools", "desktop-hosts", "fixtures", "photo-640x480.png")
        if not os.path.exists(photo):
            # Any 640 x 480 PNG does; the preview picture is one.
            photo = os.path.join(work, "photo.png")
            subprocess.run([os.path.join(args.build_dir, "vantel-quicklook"), "--output", photo, example],
                           check=True, stdout=subprocess.DEVNULL)
        out = os.path.join(work, "out.png")
        runs = {"vantel-thumbnailer": [], "gdk-pixbuf-thumbnailer": []}
        commands = {"vantel-thumbnailer": [ours, "-s", "256", example, out],
                    "gdk-pixbuf-thumbnailer": [pixbuf, "-s", "256", photo, out]}
        for name, argv in commands.items():  # warm the page cache
            run(argv)
        for _ in range(args.runs):
            for name, argv in commands.items():
                runs[name].append(run(argv))
        peaks = {name: max(peak_rss_kib(argv) for _ in range(5)) for name, argv in commands.items()}
    medians = {name: statistics.median(r) for name, r in runs.items()}
    for name in runs:
        print(f"{name:24} median {medians[name]:7.2f} ms   peak RSS {peaks[name] / 1024:6.2f} MiB   ({args.runs} runs)")
    ratio = medians["vantel-thumbnailer"] / medians["gdk-pixbuf-thumbnailer"]
    print(f"ratio {ratio:.2f} (target at most 0.6); vantel peak {peaks['vantel-thumbnailer'] / 1024:.2f} MiB "
          f"(target at most 16 MiB)")


main()
