#!/usr/bin/env python3
"""Whole-process cost of hostile inputs: the thumbnailer and the command line.

  bench/hostile_inputs.py [--timeout S] [--only TEXT] [--keep DIR] BUILD_DIR

Builds one file of each hostile class (long names and titles, documents at
the size bound, colour lists that multiply themselves, huge declared counts,
zip bombs, billion laughs, non-regular files) for every palette format that
the command line reads, and runs on each `vantel-thumbnailer -s 256`,
`vantel-thumbnailer -s 1024` and `vantel show --json`, reporting wall time,
peak resident memory and exit status. A class whose format has no reader
yet is skipped. Each run is stopped after --timeout seconds (default 20)
and may use at most 4 GiB of address space.

Targets, for every input within the 16 MiB bound: the thumbnail at size 256
in under 0.5 s with at most 128 MiB, and the command line in at most 2 s
with at most 512 MiB. The last column names the targets a class misses."""
import argparse
import io
import json
import os
import resource
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True  # nothing beside the seeds
sys.path.insert(0, os.path.join(ROOT, "fuzz", "corpus"))
import make_clr_seeds as clr  # noqa: E402  (the colour-list shapes, at full size here)

BOUND = 16 << 20
MIB = 1 << 20
ADDRESS_SPACE = 4 << 30
THUMB_SECONDS, THUMB_MIB = 0.5, 128
CLI_SECONDS, CLI_MIB = 2.0, 512

# Palette documents.


def document(name, colors):
    return json.dumps({"colors": colors, "createdDate": "2025-03-14T09:26:53Z",
                       "modifiedDate": "2025-03-15T18:02:11Z", "name": name, "version": 1}).encode()


def colour(i, name=None):
    entry = {"colorSpace": "srgb", "hex": f"#{i * 2654435761 % 0xFFFFFF:06X}", "opacity": 1}
    if name is not None:
        entry["name"] = name
    return entry


def document_of_size(size):
    """A valid document of exactly `size` bytes: colours, then blanks."""
    colors, length = [], len(document("Sixteen", []))
    while True:
        entry = colour(len(colors), f"colour {len(colors)}")
        extra = len(json.dumps(entry)) + 2
        if length + extra > size:
            break
        colors.append(entry)
        length += extra
    data = document("Sixteen", colors)
    while len(data) > size:
        colors.pop()
        data = document("Sixteen", colors)
    return data + b" " * (size - len(data))


# Swatch exchange (.ase): big-endian blocks after "ASEF" 1.0.


def ase(blocks, declared=None):
    return b"ASEF" + struct.pack(">HHI", 1, 0, len(blocks) if declared is None else declared) + b"".join(blocks)


def ase_colour(name, rgb=(1.0, 0.5, 0.0)):
    units = name.encode("utf-16-be") + b"\0\0"
    body = struct.pack(">H", len(units) // 2) + units + b"RGB " + struct.pack(">fffH", *rgb, 2)
    return struct.pack(">HI", 0x0001, len(body)) + body


def ase_of_size(size):
    block = ase_colour("colour")
    return ase([block] * ((size - 12) // len(block)))


# GIMP palettes (.gpl).


def gpl(name, lines):
    return (f"GIMP Palette\nName: {name}\nColumns: 16\n#\n".encode() + b"".join(lines))


def gpl_lines(size):
    line = b"255 128   0\tOrange\n"
    return gpl("Lines", [line] * (size // len(line)))


# Photoshop swatches (.aco): version 1 (and 2, with names), big-endian.


def aco(count, colours, version=1, names=None):
    """One section; a file is the version-1 section, then the version-2 one
    with names."""
    out = [struct.pack(">HH", version, count)]
    for i, rgb in enumerate(colours):
        out.append(struct.pack(">HHHHH", 0, *rgb, 0))
        if version == 2:
            out.append(struct.pack(">I", len(names[i]) + 1) + names[i].encode("utf-16-be") + b"\0\0")
    return b"".join(out)


def aco_v2_lie():
    """A version-2 section whose name says 2^31 code units."""
    return aco(1, [(0, 0, 0)]) + struct.pack(">HHHHHHHI", 2, 1, 0, 0xFFFF, 0, 0, 0, 0x7FFFFFFF) + b"\0A" * 8


# Photoshop colour tables (.act): 256 RGB triples, then count and
# transparent index.


def act(count, transparent):
    return bytes(range(256)) * 3 + struct.pack(">HH", count, transparent)


# Pixel-art palettes: JASC and RIFF .pal, Paint.NET .txt, lospec .hex;
# Photoshop colour books (.acb), big-endian.


def jasc(count, lines):
    return b"JASC-PAL\r\n0100\r\n" + str(count).encode() + b"\r\n" + b"".join(lines)


def riff_pal(count, entries, chunk_size=None):
    body = struct.pack("<HH", 0x0300, count) + entries
    size = len(body) if chunk_size is None else chunk_size
    return b"RIFF" + struct.pack("<I", 4 + 8 + len(body)) + b"PAL data" + struct.pack("<I", size) + body


def acb(count, entries=b"", title="Book"):
    def text(value):
        units = value.encode("utf-16-be")
        return struct.pack(">I", len(units) // 2) + units
    head = b"8BCB" + struct.pack(">HH", 1, 3000) + text(title) + text("") + text("") + text("")
    return head + struct.pack(">HHHH", count, 7, 0, 0) + entries


def acb_entry(name, rgb=(1, 2, 3)):
    units = name.encode("utf-16-be")
    return struct.pack(">I", len(units) // 2) + units + b"CODE01" + bytes(rgb)


# LibreOffice colour tables (.soc).

SOC_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:color-table xmlns:office="http://openoffice.org/2000/office" '
            'xmlns:draw="http://openoffice.org/2000/drawing">\n')
SOC_TAIL = "</office:color-table>\n"


def soc_laughs():
    """Ten entities, each ten of the one before: 10^9 laughs."""
    entities = '<!ENTITY lol0 "lol">\n' + "".join(
        f'<!ENTITY lol{i} "{("&lol" + str(i - 1) + ";") * 10}">\n' for i in range(1, 10))
    head = SOC_HEAD.replace("<office:color-table", f"<!DOCTYPE office:color-table [\n{entities}]>\n"
                            "<office:color-table", 1)
    return (head + '<draw:color draw:name="&lol9;" draw:color="#ff0000"/>\n' + SOC_TAIL).encode()


def soc_external():
    """An external entity that names an endless device."""
    head = SOC_HEAD.replace("<office:color-table", '<!DOCTYPE office:color-table [\n'
                            '<!ENTITY zero SYSTEM "file:///dev/zero">]>\n<office:color-table', 1)
    return (head + '<draw:color draw:name="&zero;" draw:color="#ff0000"/>\n' + SOC_TAIL).encode()


def soc_deep(levels):
    return (SOC_HEAD + "<draw:color>" * levels + "</draw:color>" * levels + SOC_TAIL).encode()


def soc_colours(size):
    line = '<draw:color draw:name="Orange" draw:color="#ff8000"/>\n'
    return (SOC_HEAD + line * ((size - len(SOC_HEAD) - len(SOC_TAIL)) // len(line)) + SOC_TAIL).encode()


# Scribus swatch files, SwatchBooker books and style sheets.

SCRIBUS_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<SCRIBUSCOLORS Name="Hostile">\n'
SCRIBUS_TAIL = "</SCRIBUSCOLORS>\n"


def scribus_colours(size):
    line = ' <COLOR NAME="Orange" RGB="#ff8000"/>\n'
    return (SCRIBUS_HEAD + line * ((size - len(SCRIBUS_HEAD) - len(SCRIBUS_TAIL)) // len(line)) + SCRIBUS_TAIL).encode()


def scribus_laughs():
    entities = '<!ENTITY lol0 "lol">\n' + "".join(
        f'<!ENTITY lol{i} "{("&lol" + str(i - 1) + ";") * 10}">\n' for i in range(1, 10))
    return (f'<?xml version="1.0"?>\n<!DOCTYPE SCRIBUSCOLORS [\n{entities}]>\n<SCRIBUSCOLORS>'
            '<COLOR NAME="&lol9;" RGB="#ff0000"/>' + SCRIBUS_TAIL).encode()


def swatch_book(materials, book):
    return ('<?xml version="1.0"?>\n<SwatchBook xmlns:dc="http://purl.org/dc/elements/1.1/"><materials>'
            + materials + "</materials><book>" + book + "</book></SwatchBook>").encode()


SBZ_MATERIAL = ('<color><metadata><dc:identifier>m</dc:identifier></metadata>'
                '<values model="sRGB">1 0.5 0</values></color>')


def sbz_swatches(size):
    """One material shown again and again: every swatch the same colour."""
    swatch = '<swatch material="m"/>'
    return [("swatchbook.xml", swatch_book(SBZ_MATERIAL, swatch * ((size - 300) // len(swatch))))]


def sbz_groups(levels):
    return [("swatchbook.xml", swatch_book(SBZ_MATERIAL, "<group>" * levels + '<swatch material="m"/>'
                                           + "</group>" * levels))]


def zip_of(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return out.getvalue()


def css_declarations(size):
    line = "  --colour-orange: oklch(0.7 0.19 53 / 50%);\n"
    return (":root {\n" + line * ((size - 12) // len(line)) + "}\n").encode()


def css_names(size):
    """Distinct names, each a colour: the set of names seen grows to all of them."""
    out, i = [":root {"], 0
    total = 7
    while total < size - 40:
        line = f"--c{i}:red;"
        out.append(line)
        total += len(line)
        i += 1
    return ("".join(out) + "}").encode()


# Zip containers: Krita palettes (.kpl) and Procreate swatches (.swatches).


def zip_bomb(entry, size, first=()):
    """A zip whose `entry` inflates to `size` zero bytes (about 1,000 to 1)."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, data in first:
            archive.writestr(zipfile.ZipInfo(name), data, zipfile.ZIP_STORED)
        with archive.open(entry, "w") as member:
            chunk = bytes(MIB)
            for _ in range(size // MIB):
                member.write(chunk)
    return out.getvalue()


def zip_many(count, first=()):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as archive:
        for name, data in first:
            archive.writestr(zipfile.ZipInfo(name), data)
        for i in range(count):
            archive.writestr(zipfile.ZipInfo(f"e/{i}"), b"")
    return out.getvalue()


KPL_MIMETYPE = [("mimetype", b"krita/x-colorset")]
KPL_VALID = KPL_MIMETYPE + [("colorset.xml", b'<ColorSet name="Many" version="1.0" columns="1" rows="1">'
                              b'<ColorSetEntry spot="false" bitdepth="U8" id="0" name="c">'
                              b'<RGB space="sRGB" r="1" g="0" b="0"/><Position row="0" column="0"/>'
                              b'</ColorSetEntry></ColorSet>')]
SWATCHES_VALID = [("Swatches.json", b'{"name":"Many","swatches":[{"hue":0,"saturation":1,"brightness":1,'
                                    b'"alpha":1,"colorSpace":0}]}')]

# The classes: (format extension, class, maker). A maker returns the bytes,
# or makes the file at the path itself and returns None.


def fifo(path):
    os.mkfifo(path)


def device(target):
    def make(path):
        os.symlink(target, path)
    return make


def classes():
    letters = "abcdefghij"
    yield "color-palette", "12 names of 10,000 letters", lambda: document(
        "Long names", [colour(i, letters[i % 10] * 10000) for i in range(12)])
    yield "color-palette", "one name of 100,000 letters", lambda: document("One long name", [colour(0, "n" * 100000)])
    yield "color-palette", "a 15 MB title", lambda: document("t" * (15 * 1000 * 1000), [colour(0, "c")])
    yield "color-palette", "a 16 MiB document (at the bound)", lambda: document_of_size(BOUND)
    yield "color-palette", "16 MiB + 1 byte (over the bound)", lambda: document_of_size(BOUND + 1)
    yield "color-palette", "a FIFO with no writer", fifo
    yield "color-palette", "/dev/zero", device("/dev/zero")

    yield "clr", "keyed: arrays referring to the next twice (2^28)", lambda: clr.keyed_exponential(28)
    yield "clr", "keyed: 1 MB key under 3,000 UIDs", lambda: clr.keyed_key_shared(MIB, 3000)
    yield "clr", "keyed: $objects holds a 1 MB string 3,000 times", lambda: clr.keyed_plist_shared(MIB, 3000)
    yield "clr", "keyed: a 1 MB catalogue name for 3,000 keys", lambda: clr.keyed_catalogue_shared(MIB, 3000)
    yield "clr", "keyed: 20,000 colours", lambda: clr.keyed_many(20000)
    yield "clr", "keyed: 20,000 colours, each its own ICC profile", lambda: clr.keyed_icc_spaces(20000)
    yield "clr", "keyed: 130,000 colours (15 MB)", lambda: clr.keyed_many(130000)
    yield "clr", "typedstream: 500,000 colours (15 MB)", lambda: clr.typed_many(500000)
    yield "clr", "typedstream: 1 MB key in 3,000 pairs", lambda: clr.typed_key_shared(MIB, 3000)
    yield "clr", "typedstream: 1 MB class name for 3,000 colours", lambda: clr.typed_class_shared(MIB, 3000)
    yield "clr", "typedstream: 1 MB catalogue for 3,000 colours", lambda: clr.typed_catalogue_shared(MIB, 3000)

    yield "ase", "2^32-1 blocks declared, one present", lambda: ase([ase_colour("c")], declared=0xFFFFFFFF)
    yield "ase", "a block declaring 4 GiB", lambda: ase([struct.pack(">HI", 1, 0xFFFFFFFF) + b"\0" * 64])
    yield "ase", "a name declaring 65,535 units", lambda: ase(
        [struct.pack(">HIH", 1, 40, 0xFFFF) + b"\0A" * 19])
    yield "ase", "15 MB of colour blocks", lambda: ase_of_size(15 * 1000 * 1000)

    yield "gpl", "15 MB of colour lines", lambda: gpl_lines(15 * 1000 * 1000)
    yield "gpl", "a 15 MB name", lambda: gpl("n" * (15 * 1000 * 1000), [b"255 0 0 Red\n"])

    yield "aco", "65,535 colours declared, none present", lambda: aco(0xFFFF, [])
    yield "aco", "a version-2 name of 2^31 units", aco_v2_lie
    many = [(i, i, i) for i in range(0xFFFF)]
    yield "aco", "65,535 colours with 100-letter names", lambda: aco(0xFFFF, many) + aco(
        0xFFFF, many, 2, ["n" * 100] * 0xFFFF)

    yield "act", "65,535 colours declared, transparent 65,535", lambda: act(0xFFFF, 0xFFFF)
    yield "act", "a table followed by 15 MB", lambda: act(256, 0xFFFF) + bytes(15 * 1000 * 1000)

    yield "pal", "JASC: 2^32-1 colours declared, one present", lambda: jasc(0xFFFFFFFF, [b"1 2 3\r\n"])
    yield "pal", "JASC: 15 MB of colour lines", lambda: jasc(15 * 1000 * 1000 // 13, [b"255 255 255\r\n"] * (
        15 * 1000 * 1000 // 13))
    yield "pal", "JASC: a 15 MB colour line", lambda: jasc(1, [b"1 2 3 " + b"9" * (15 * 1000 * 1000)])
    yield "pal", "RIFF: 65,535 colours declared, none present", lambda: riff_pal(0xFFFF, b"")
    yield "pal", "RIFF: a chunk declaring 4 GiB", lambda: riff_pal(1, b"\1\2\3\0", 0xFFFFFFFF)
    yield "pal", "RIFF: 15 MB of skipped chunks", lambda: b"RIFF\0\0\0\0PAL " + (b"junk" + struct.pack("<I", 1) + b"\0\0") * (
        15 * 1000 * 1000 // 10) + riff_pal(1, b"\1\2\3\0")[12:]
    yield "acb", "65,535 colours declared, none present", lambda: acb(0xFFFF)
    yield "acb", "a name declaring 2^32-1 units", lambda: acb(1, struct.pack(">I", 0xFFFFFFFF) + b"\0A" * 8)
    yield "acb", "a 15 MB title", lambda: acb(1, acb_entry("c"), "t" * (7 * 1000 * 1000))
    yield "acb", "65,535 colours with 100-letter names", lambda: acb(0xFFFF, acb_entry("n" * 100) * 0xFFFF)
    yield "txt", "15 MB of colour lines", lambda: b";paint.net Palette File\r\n" + b"FF102030\r\n" * (
        15 * 1000 * 1000 // 10)
    yield "txt", "15 MB of comments", lambda: b";x\n" * (5 * 1000 * 1000) + b"FF102030\n"
    yield "txt", "a 15 MB palette name", lambda: b";Palette Name: " + b"n" * (15 * 1000 * 1000) + b"\nFF102030\n"
    yield "hex", "15 MB of colour lines", lambda: b"102030\n" * (15 * 1000 * 1000 // 7)
    yield "hex", "15 MB of colours, the last line not one", lambda: b"102030\n" * (15 * 1000 * 1000 // 7) + b"x\n"

    yield "soc", "billion laughs (10^9 entity expansions)", soc_laughs
    yield "soc", "an external entity on /dev/zero", soc_external
    yield "soc", "100,000 nested elements", lambda: soc_deep(100000)
    yield "soc", "15 MB of colours", lambda: soc_colours(15 * 1000 * 1000)

    yield "xml", "billion laughs (10^9 entity expansions)", scribus_laughs
    yield "xml", "100,000 nested elements", lambda: (SCRIBUS_HEAD + "<COLOR>" * 100000 + "</COLOR>" * 100000
                                                     + SCRIBUS_TAIL).encode()
    yield "xml", "15 MB of colours", lambda: scribus_colours(15 * 1000 * 1000)

    yield "sbz", "zip bomb: swatchbook.xml of 1 GiB zeros", lambda: zip_bomb("swatchbook.xml", 1 << 30)
    yield "sbz", "a valid zip with 100,000 more entries", lambda: zip_many(100000, sbz_swatches(1000))
    yield "sbz", "a 15 MB book of one material", lambda: zip_of(sbz_swatches(15 * 1000 * 1000))
    yield "sbz", "groups nested 100,000 deep", lambda: zip_of(sbz_groups(100000))

    yield "css", "15 MB of oklch() declarations", lambda: css_declarations(15 * 1000 * 1000)
    yield "css", "15 MB of distinct names", lambda: css_names(15 * 1000 * 1000)
    yield "css", "a value of 15 MB of parentheses", lambda: (b"--a: " + b"(" * (15 * 1000 * 1000))
    yield "css", "an unclosed comment of 15 MB", lambda: (b"--a: red; /*" + b"*" * (15 * 1000 * 1000))
    yield "scss", "15 MB of variables whose value is a 1 MB function", lambda: (
        b"$a: rgb(" + b"1 " * (MIB // 2) + b");\n") * 15

    yield "kpl", "zip bomb: colorset.xml of 1 GiB zeros", lambda: zip_bomb("colorset.xml", 1 << 30, KPL_MIMETYPE)
    yield "kpl", "a valid zip with 100,000 more entries", lambda: zip_many(100000, KPL_VALID)
    yield "swatches", "zip bomb: Swatches.json of 1 GiB zeros", lambda: zip_bomb("Swatches.json", 1 << 30)
    yield "swatches", "a valid zip with 100,000 more entries", lambda: zip_many(100000, SWATCHES_VALID)


# Running.


def limit_child():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


def measure(argv, timeout, work):
    """(seconds, peak MiB or None, status text) of one run. GNU time starts
    the program, so that the peak is the program's own rather than this
    Python process's, inherited by a child; the whole session is killed on
    time-out."""
    report = os.path.join(work, "time.txt")
    start = time.perf_counter()
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report, *argv], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                             preexec_fn=limit_child)
    try:
        child.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.communicate()
        return time.perf_counter() - start, None, "time-out"
    seconds = time.perf_counter() - start
    peak, signalled = None, None
    try:
        with open(report) as lines:
            for line in lines.read().splitlines():
                if line.strip().isdigit():
                    peak = int(line) / 1024
                elif "terminated by signal" in line:
                    signalled = line.split()[-1]
        os.unlink(report)
    except OSError:
        pass
    code = child.returncode
    # GNU time exits with the program's status, and writes a line naming
    # the signal that ended it.
    if signalled:
        return seconds, peak, f"signal {signalled}"
    return seconds, peak, "ok" if code == 0 else f"exit {code}"


def has_reader(cli, extension, work):
    probe = os.path.join(work, f"probe.{extension}")
    with open(probe, "wb") as out:
        out.write(b"x")
    result = subprocess.run([cli, "show", "--json", probe], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.unlink(probe)
    return b"not a supported palette file" not in result.stderr


def cell(result):
    seconds, peak, status = result
    memory = f"{peak:6.1f}" if peak is not None else "     ?"
    return f"{seconds:6.3f} s {memory} MiB {status:<10}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--timeout", type=float, default=20)
    parser.add_argument("--only", help="run only the classes whose format or name holds this text")
    parser.add_argument("--keep", help="build the files in this folder and keep them")
    args = parser.parse_args()
    thumbnailer = os.path.join(args.build_dir, "bin", "vantel-thumbnailer")
    cli = os.path.join(args.build_dir, "bin", "vantel")
    for program in (thumbnailer, cli, "/usr/bin/time"):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing (build the default preset; GNU time is the package time)")

    holder = None if args.keep else tempfile.TemporaryDirectory()
    work = args.keep or holder.name
    os.makedirs(work, exist_ok=True)
    readers = {}
    rows, misses = [], 0
    header = (f"{'format':<15} {'class':<50} {'bytes':>11}  {'thumbnail -s 256':<30} {'thumbnail -s 1024':<30} "
              f"{'show --json':<30} misses")
    print(header)
    print("-" * len(header))
    for extension, name, make in classes():
        if args.only and args.only not in extension and args.only not in name:
            continue
        if extension not in readers:
            readers[extension] = has_reader(cli, extension, work)
        if not readers[extension]:
            print(f"{'.' + extension:<15} {name:<50} {'':>11}  skipped: no .{extension} reader yet")
            continue
        path = os.path.join(work, f"input-{len(rows)}.{extension}")
        if os.path.lexists(path):
            os.unlink(path)
        data = make(path) if make.__code__.co_argcount == 1 else make()
        if data is not None:
            with open(path, "wb") as out:
                out.write(data)
        info = os.stat(path)
        regular = stat.S_ISREG(info.st_mode)
        size = info.st_size if regular else None
        within = size is None or size <= BOUND  # non-regular files must be refused as quickly
        output = os.path.join(work, "thumbnail.png")
        thumb256 = measure([thumbnailer, "-s", "256", path, output], args.timeout, work)
        thumb1024 = measure([thumbnailer, "-s", "1024", path, output], args.timeout, work)
        show = measure([cli, "show", "--json", path], args.timeout, work)
        missed = []
        if within:
            if thumb256[0] >= THUMB_SECONDS or thumb256[1] is None or thumb256[1] > THUMB_MIB:
                missed.append("thumbnail")
            if (size is None or size < BOUND) and (show[0] > CLI_SECONDS or show[1] is None or show[1] > CLI_MIB):
                missed.append("command line")
        misses += bool(missed)
        shown = f"{size:>11,}" if size is not None else f"{'(' + ('fifo' if stat.S_ISFIFO(info.st_mode) else 'device') + ')':>11}"
        print(f"{'.' + extension:<15} {name:<50} {shown}  {cell(thumb256)} {cell(thumb1024)} {cell(show)} "
              f"{'FAILS ' + ', '.join(missed) if missed else ('-' if within else 'n/a (over the bound)')}",
              flush=True)
        rows.append(name)
        if not args.keep:
            os.unlink(path)
    print(f"\nTargets within the {BOUND // MIB} MiB bound: thumbnail at 256 under {THUMB_SECONDS} s and at most "
          f"{THUMB_MIB} MiB; command line (files under {BOUND // MIB} MiB) at most {CLI_SECONDS:g} s and "
          f"{CLI_MIB} MiB. Runs stop after {args.timeout:g} s; address space at most {ADDRESS_SPACE >> 30} GiB.")
    print(f"{len(rows)} classes run, {misses} miss a target.")


if __name__ == "__main__":
    main()
