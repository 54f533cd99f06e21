#!/usr/bin/env python3
"""Whole-process cost of every export of a palette at the size bound.

  bench/export_speed.py [--timeout S] [--keep DIR] BUILD_DIR

Writes a GIMP palette of just under 16 MiB holding 2.8 million unnamed
colours (one "R G B" line each, so that every export makes an identifier per
colour), then runs `vantel show --json` on it and `vantel export --format ID`
for every id `vantel formats` lists, output to /dev/null, reporting wall
time and peak resident memory of each (GNU time).

Targets: each export within 2 s and 512 MiB, and within 1.5 times the peak
of `show --json` on the same file. The last column names the targets an
export misses; the script exits 1 when any does."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

BOUND = 16 << 20
SECONDS, MIB, FACTOR = 2.0, 512, 1.5


def palette(path):
    head = b"GIMP Palette\nName: Sixteen\nColumns: 16\n#\n"
    count = (BOUND - 1 - len(head)) // 6
    with open(path, "wb") as out:
        out.write(head)
        out.write(b"".join(f"{i % 10} {i // 10 % 10} {i // 100 % 10}\n".encode() for i in range(count)))
    return count


def measure(argv, timeout, work):
    """(seconds, peak MiB, status) of one run, the peak the program's own."""
    report = os.path.join(work, "time.txt")
    start = time.perf_counter()
    try:
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, *argv], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        return time.perf_counter() - start, None, "time-out"
    seconds = time.perf_counter() - start
    with open(report) as lines:
        peak = [int(line) / 1024 for line in lines.read().split() if line.isdigit()]
    return seconds, peak[-1] if peak else None, "ok" if result.returncode == 0 else f"exit {result.returncode}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--keep", help="write the palette in this folder and keep it")
    args = parser.parse_args()
    cli = os.path.join(args.build_dir, "bin", "vantel")
    for program in (cli, "/usr/bin/time"):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing (build the default preset; GNU time is the package time)")
    ids = [line.split("\t")[0] for line in subprocess.run([cli, "formats"], capture_output=True, text=True,
                                                           check=True).stdout.splitlines()]
    holder = None if args.keep else tempfile.TemporaryDirectory()
    work = args.keep or holder.name
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "sixteen.gpl")
    count = palette(path)
    print(f"{path}: {os.path.getsize(path):,} bytes, {count:,} colours")
    seconds, show_peak, status = measure([cli, "show", "--json", path], args.timeout, work)
    print(f"{'show --json':<22} {seconds:6.2f} s {show_peak or 0:7.1f} MiB {status}")
    misses = 0
    for format_id in ids:
        seconds, peak, status = measure([cli, "export", "--format", format_id, "-o", "-", path], args.timeout, work)
        missed = []
        if status != "ok" or seconds > SECONDS:
            missed.append("time")
        if peak is None or peak > MIB or (show_peak and peak > FACTOR * show_peak):
            missed.append("memory")
        misses += bool(missed)
        ratio = f"{peak / show_peak:4.2f}x" if peak and show_peak else "    ?"
        print(f"{'export ' + format_id:<22} {seconds:6.2f} s {peak or 0:7.1f} MiB {ratio} {status:<8} "
              f"{'MISSES ' + ', '.join(missed) if missed else '-'}", flush=True)
    print(f"\nTargets: every export at most {SECONDS:g} s and {MIB} MiB, and at most {FACTOR:g} times the peak of "
          f"show --json. {len(ids)} exports, {misses} miss a target.")
    sys.exit(1 if misses else 0)


if __name__ == "__main__":
    main()
