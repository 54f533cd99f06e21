#!/usr/bin/env python3
"""Whole-process timing of the executables against fixed references.

  bench/thumbnailer_speed.py [--runs N] [--sample-runs N] [--no-extra-fonts]
                             [--no-samples] [--no-show] BUILD_DIR
  bench/thumbnailer_speed.py --only-show [--show-runs N] BUILD_DIR
  bench/thumbnailer_speed.py --parity BUILD_DIR

`--parity` runs only the unit tests that draw texts both without Pango and
with it (3,000 random names) on the system's fonts and 2,000 more, so that
a font's place in fontconfig's sorted list cannot change what is drawn.

Thumbnails: `vantel-thumbnailer -s SIZE` on the Warm Sunset example against
`gdk-pixbuf-thumbnailer -s SIZE` on a fixed 640 x 480 photo that the script
makes (the same bytes on every machine), interleaved, N runs each (default
30), at sizes 128, 256, 512 and 1024. Then every file of ../shared/samples at
128 and 256 against the same photo in the same run (default 7 runs each),
with per file the ratio, the peak resident memory and whether Pango was
loaded (the dynamic loader's own record), and the median, the largest ratio
and the share of files that loaded Pango.

Both first with the system's fonts, then with 2,000 more: Debian's Noto fonts
(fonts-noto-core, fonts-noto-extra: `apt-get download`, unpacked with
`dpkg-deb -x`) topped up with links to DejaVu Sans, in a folder of the
script's own that a private mount namespace lays over /usr/share/fonts, with
fontconfig's caches built into a private layer over /var/cache/fontconfig.
Nothing is installed: the fonts exist only for the processes the namespace
runs (`unshare -m`, or `unshare -rm` when not root).

Then the other executables: `vantel color '#ff8000' --json` against `true`,
`vantel-quicklook --output` at 640 x 480 against the thumbnailer at 640, the
peak memory of `vantel show --json` on a 1,000,000-entry swatch-exchange file,
and `vantel show --json` throughput per format on large generated files
against a floor per format: `cat` for files read as bytes, `xmllint --stream`
for XML, `unzip -p` for zip archives, a simdjson DOM parse for JSON.

Targets: at 256, the median ratio over the samples at most 0.40 and none
above 0.60 with either set of fonts; at most 3 of 100 samples load Pango;
example ratio at 256 at most 0.35, peak at most 12 MiB; `color` at most 3
times `true`; `--output` at most 1.1 times the thumbnailer; `show --json`
under 200 MiB, at least 100 MB/s of input for every format and the
.color-palette within 2 times simdjson."""
import argparse
import glob
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import large_palettes  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
EXAMPLE = os.path.join(ROOT, "data", "examples", "warm-sunset.color-palette")
SIZES = (128, 256, 512, 1024)
SAMPLES = os.path.join(os.path.dirname(ROOT), "shared", "samples")
SAMPLE_SIZES = (128, 256)
EXTRA_FONTS = 2000
FONT_PACKAGES = ("fonts-noto-core", "fonts-noto-extra")
FONT_DEBS = "/var/tmp/vantel-bench-font-debs"
PARITY_ROUNDS = 3000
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


def run(argv, check=True):
    """Wall time of one run in ms. A sample that is no palette fails as it
    should, and is timed all the same."""
    start = time.perf_counter()
    result = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = (time.perf_counter() - start) * 1000
    if check and result.returncode != 0:
        sys.exit(f"{argv[0]} failed: {result.stderr.decode()}")
    return elapsed


def peak_rss_kib(argv, check=True):
    """Peak resident memory of one run, in KiB. A child of this Python process
    would inherit its size as the high-water mark, so GNU time, a small
    process, starts the program."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=check)
    return int(result.stderr.decode().strip().splitlines()[-1])


def compare(commands, runs, peaks=True, check=True):
    """Interleaved medians (ms) and, if asked, peaks (KiB) of named commands."""
    for argv in commands.values():  # warm the page cache
        run(argv, check)
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, argv in commands.items():
            times[name].append(run(argv, check))
    medians = {name: statistics.median(t) for name, t in times.items()}
    if not peaks:
        return medians, {}
    return medians, {name: max(peak_rss_kib(argv) for _ in range(3)) for name, argv in commands.items()}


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


def loads_pango(argv):
    """Whether a run loads Pango, from the dynamic loader's record of the
    files it opens."""
    result = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env={**os.environ, "LD_DEBUG": "files"})
    return b"libpango-1.0.so" in result.stderr


def sample_files():
    return sorted(path for path in glob.glob(os.path.join(SAMPLES, "**", "*"), recursive=True)
                  if os.path.isfile(path) and not path.endswith(".md"))


def samples(build_dir, photo, work, runs, label):
    """Every shared sample at each sample size, against the photo in the
    same run, with the targets' summary."""
    ours = os.path.join(build_dir, "bin", "vantel-thumbnailer")
    pixbuf = shutil.which("gdk-pixbuf-thumbnailer")
    out = os.path.join(work, "out.png")
    files = sample_files()
    print(f"\nshared samples, {label}: {len(files)} files")
    for size in SAMPLE_SIZES:
        print(f"\n{'file':<58} {'size':>4} {'vantel ms':>9} {'pixbuf ms':>9} {'ratio':>6} {'MiB':>6} pango")
        ratios, drawn_ratios, pango = [], [], 0
        for path in files:
            argv = [ours, "-s", str(size), path, out]
            medians, _ = compare({"vantel": argv, "pixbuf": [pixbuf, "-s", str(size), photo, out]}, runs,
                                 peaks=False, check=False)
            peak = peak_rss_kib(argv, check=False)
            drawn = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
            loaded = loads_pango(argv)
            pango += loaded
            ratio = medians["vantel"] / medians["pixbuf"]
            ratios.append(ratio)
            if drawn:
                drawn_ratios.append(ratio)
            name = os.path.relpath(path, SAMPLES)
            print(f"{name[-58:]:<58} {size:>4} {medians['vantel']:>9.2f} {medians['pixbuf']:>9.2f} {ratio:>6.2f} "
                  f"{peak / 1024:>6.1f} {'yes' if loaded else 'no':<5} {'' if drawn else 'not a palette of a known format'}")
        print(f"at {size}: median ratio {statistics.median(ratios):.2f} "
              f"({statistics.median(drawn_ratios or [0]):.2f} over the {len(drawn_ratios)} drawn), "
              f"largest {max(ratios):.2f}, {sum(r > 0.60 for r in ratios)} above 0.60, "
              f"{pango} of {len(files)} load Pango ({100 * pango / len(files):.1f} of 100)"
              + ("; targets at 256: median at most 0.40, none above 0.60, at most 3 of 100" if size == 256 else ""))


def extra_font_files(work):
    """EXTRA_FONTS font files in a folder under `work`: Debian's Noto fonts,
    unpacked, then links to DejaVu Sans for the rest."""
    os.makedirs(FONT_DEBS, exist_ok=True)
    for package in FONT_PACKAGES:
        if not glob.glob(os.path.join(FONT_DEBS, f"{package}_*.deb")):
            subprocess.run(["apt-get", "download", package], cwd=FONT_DEBS, check=True,
                           stdout=subprocess.DEVNULL)
    unpacked = os.path.join(work, "unpacked")
    for deb in glob.glob(os.path.join(FONT_DEBS, "*.deb")):
        subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
    folder = os.path.join(work, "fonts-top", "vantel-bench-extra")
    os.makedirs(folder)
    fonts = sorted(glob.glob(os.path.join(unpacked, "usr", "share", "fonts", "**", "*.[ot]t[fc]"), recursive=True))
    for i, font in enumerate(fonts[:EXTRA_FONTS]):
        os.rename(font, os.path.join(folder, f"{i:04d}-{os.path.basename(font)}"))
    for i in range(len(fonts), EXTRA_FONTS):
        os.symlink(FONT_SOURCE, os.path.join(folder, f"bench-face-{i:04d}.ttf"))
    shutil.rmtree(unpacked)
    return len(fonts[:EXTRA_FONTS])


def with_extra_fonts(args, work):
    """Runs this script's thumbnail measures again in a private mount
    namespace where /usr/share/fonts holds EXTRA_FONTS more fonts."""
    debian = extra_font_files(work)
    print(f"\n{EXTRA_FONTS} more fonts: {debian} from {', '.join(FONT_PACKAGES)}, the rest links to DejaVu Sans")
    unshare = ["unshare", "-m", "--propagation", "private"] if os.geteuid() == 0 else ["unshare", "-rm"]
    command = [*unshare, sys.executable, os.path.abspath(__file__), "--inside-extra-fonts", work,
               "--runs", str(args.runs), "--sample-runs", str(args.sample_runs)]
    if args.no_samples:
        command.append("--no-samples")
    if args.parity:
        command.append("--parity")
    subprocess.run([*command, args.build_dir], check=True)


def inside_extra_fonts(args, work):
    """In the private namespace: the extra fonts over the system's, their
    caches built into a private layer, then the measures."""
    layers = {"fonts-top": None, "cache-upper": None, "cache-work": None}
    for name in layers:
        layers[name] = os.path.join(work, name)
        os.makedirs(layers[name], exist_ok=True)
    subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                    f"lowerdir={layers['fonts-top']}:/usr/share/fonts", "/usr/share/fonts"], check=True)
    subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                    f"lowerdir=/var/cache/fontconfig,upperdir={layers['cache-upper']},workdir={layers['cache-work']}",
                    "/var/cache/fontconfig"], check=True)
    subprocess.run(["fc-cache", "-s"], check=True, stdout=subprocess.DEVNULL)
    fonts = subprocess.run(["fc-list", "--format", "%{file}\n"], check=True, capture_output=True).stdout
    label = f"{EXTRA_FONTS} more fonts ({len(fonts.splitlines())} in all)"
    if args.parity:
        # The texts drawn without Pango against Pango's, on these fonts.
        print(f"\nparity of the texts drawn without Pango, {label}")
        tests = os.path.join(args.build_dir, "tests", "vantel_unit_tests")
        subprocess.run([tests, "--gtest_filter=DirectText.*", "--gtest_brief=1"], check=True,
                       env={**os.environ, "VANTEL_PARITY_ROUNDS": str(PARITY_ROUNDS)})
        return
    photo = os.path.join(work, "photo-640x480.png")
    thumbnails(args.build_dir, photo, work, args.runs, label)
    if not args.no_samples:
        samples(args.build_dir, photo, work, args.sample_runs, label)


def throughput(build_dir, work, runs=5):
    """`vantel show --json` per format on large files, against the floor."""
    cli = os.path.join(build_dir, "bin", "vantel")
    print("\nvantel show --json throughput (input MB/s; target at least 100, .color-palette within 2x simdjson)")
    print(f"{'format':<14} {'MB':>7} {'show ms':>9} {'MB/s':>7} {'floor':<26} {'floor ms':>9} {'times floor':>11}")
    for name, path, floor in large_palettes.make_all(cli, build_dir, work):
        megabytes = os.path.getsize(path) / 1e6
        medians, _ = compare({"show": [cli, "show", "--json", path], "floor": floor}, runs, peaks=False)
        print(f"{name:<14} {megabytes:>7.1f} {medians['show']:>9.1f} {megabytes / medians['show'] * 1000:>7.1f} "
              f"{os.path.basename(floor[0]) + ' ' + ' '.join(floor[1:-1]):<26} {medians['floor']:>9.1f} "
              f"{medians['show'] / medians['floor']:>11.2f}")
        os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--sample-runs", type=int, default=7)
    parser.add_argument("--no-extra-fonts", action="store_true", help="skip the runs with 2,000 more fonts")
    parser.add_argument("--no-samples", action="store_true", help="skip the shared samples")
    parser.add_argument("--no-show", action="store_true", help="skip the show --json throughput")
    parser.add_argument("--only-show", action="store_true", help="only the show --json throughput")
    parser.add_argument("--show-runs", type=int, default=5, help="runs of each show --json throughput")
    parser.add_argument("--parity", action="store_true",
                        help="only the parity tests of texts drawn without Pango, with 2,000 more fonts")
    parser.add_argument("--inside-extra-fonts", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.only_show:
        with tempfile.TemporaryDirectory() as work:
            throughput(args.build_dir, work, args.show_runs)
        return
    if not shutil.which("gdk-pixbuf-thumbnailer"):
        sys.exit("gdk-pixbuf-thumbnailer is not installed (package libgdk-pixbuf2.0-bin)")
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time is not installed (package time)")
    if args.inside_extra_fonts:
        inside_extra_fonts(args, args.inside_extra_fonts)
        return
    if args.parity:
        with tempfile.TemporaryDirectory() as work:
            with_extra_fonts(args, work)
        return
    with tempfile.TemporaryDirectory() as work:
        photo = os.path.join(work, "photo-640x480.png")
        make_photo(photo)
        thumbnails(args.build_dir, photo, work, args.runs, "system fonts")
        if not args.no_samples:
            samples(args.build_dir, photo, work, args.sample_runs, "system fonts")
        if not args.no_extra_fonts:
            with_extra_fonts(args, work)
        executables(args.build_dir, work, args.runs)
        if not args.no_show:
            throughput(args.build_dir, work, args.show_runs)
    print("\ntargets: example ratio at 256 at most 0.35 with either set of fonts; vantel peak at most 12 MiB")


main()
