"""Large palette files of each format `vantel show` reads, made for
thumbnailer_speed.py's throughput measure, with the command that reads the
same bytes at the floor of what any reader of the format can do."""
import os
import plistlib
import struct
import subprocess
import zipfile


def _name(i):
    return f"Colour {i}"


def _rgb(i):
    return i % 256, (i * 7) % 256, (i * 13) % 256


def gpl(path, count):
    with open(path, "w", encoding="utf-8") as f:
        f.write("GIMP Palette\nName: Large\nColumns: 16\n#\n")
        f.writelines(f"{r:3d} {g:3d} {b:3d}\t{_name(i)}\n" for i, (r, g, b) in ((i, _rgb(i)) for i in range(count)))


def clr(path, count):
    """A keyed NSColorList archive: the names, then the NSColor objects."""
    objects = ["$null", None]
    keys = [plistlib.UID(2 + i) for i in range(count)]
    objects.extend(_name(i) for i in range(count))
    array_class = plistlib.UID(len(objects))
    objects.append({"$classname": "NSMutableArray", "$classes": ["NSMutableArray", "NSArray", "NSObject"]})
    objects[1] = {"NS.objects": keys, "$class": array_class}
    colors_at = len(objects)
    objects.append(None)
    color_class = plistlib.UID(len(objects))
    objects.append({"$classname": "NSColor", "$classes": ["NSColor", "NSObject"]})
    first = len(objects)
    for i in range(count):
        r, g, b = _rgb(i)
        objects.append({"NSRGB": f"{r / 255:.10f} {g / 255:.10f} {b / 255:.10f}\0".encode(), "NSColorSpace": 1,
                        "$class": color_class})
    objects[colors_at] = {"NS.objects": [plistlib.UID(first + i) for i in range(count)], "$class": array_class}
    archive = {"$version": 100000, "$archiver": "NSKeyedArchiver",
               "$top": {"NSColors": plistlib.UID(colors_at), "NSKeys": plistlib.UID(1)}, "$objects": objects}
    with open(path, "wb") as f:
        plistlib.dump(archive, f, fmt=plistlib.FMT_BINARY, sort_keys=False)


def soc(path, count):
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<office:color-table '
                'xmlns:office="http://openoffice.org/2000/office" xmlns:draw="http://openoffice.org/2000/drawing">\n')
        f.writelines(f' <draw:color draw:name="{_name(i)}" draw:color="#{r:02x}{g:02x}{b:02x}"/>\n'
                     for i, (r, g, b) in ((i, _rgb(i)) for i in range(count)))
        f.write("</office:color-table>\n")


def kpl(path, count):
    entries = "".join(
        f' <ColorSetEntry spot="false" bitdepth="U8" id="{i}" name="{_name(i)}">\n'
        f'  <RGB space="sRGB-elle-V2-srgbtrc.icc" r="{r / 255:.15g}" g="{g / 255:.15g}" b="{b / 255:.15g}"/>\n'
        f'  <Position row="{i // 16}" column="{i % 16}"/>\n </ColorSetEntry>\n'
        for i, (r, g, b) in ((i, _rgb(i)) for i in range(count)))
    colorset = (f'<ColorSet name="Large" version="1.0" columns="16" rows="{(count + 15) // 16}" comment="" '
                f'readonly="false">\n{entries}</ColorSet>\n')
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("mimetype", "krita/x-colorset", compress_type=zipfile.ZIP_STORED)
        archive.writestr("colorset.xml", colorset, compress_type=zipfile.ZIP_DEFLATED)
        archive.writestr("profiles.xml", "<Profiles/>\n", compress_type=zipfile.ZIP_DEFLATED)


# The plain import reads at most 16 MiB of a file; the text formats are made
# just under it, so that every way of reading them reads them whole.
PLAIN_FILE_BYTES = 16 << 20


def _lines_under(path, header, line, limit=PLAIN_FILE_BYTES):
    """`header`, then `line(i)` for i = 0, 1, ... while the file stays under
    `limit` bytes; gives the number of lines."""
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(header)
        size = len(header.encode())
        i = 0
        while True:
            text = line(i)
            size += len(text.encode())
            if size > limit:
                return i
            f.write(text)
            i += 1


def jasc_pal(path):
    lines = []
    count = 0
    size = len("JASC-PAL\r\n0100\r\n4294967295\r\n")
    while True:
        r, g, b = _rgb(count)
        text = f"{r} {g} {b}\r\n"
        if size + len(text) > PLAIN_FILE_BYTES:
            break
        lines.append(text)
        size += len(text)
        count += 1
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write(f"JASC-PAL\r\n0100\r\n{count}\r\n")
        f.writelines(lines)


def riff_pal(path, count=65_535):
    """The most a RIFF palette's 16-bit count holds."""
    data = struct.pack("<HH", 0x0300, count) + b"".join(bytes((*_rgb(i), 0)) for i in range(count))
    chunk = b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"PAL " + chunk)


def hex_text(path):
    _lines_under(path, "", lambda i: "{:02x}{:02x}{:02x}\n".format(*_rgb(i)))


def paint_net(path):
    _lines_under(path, ";paint.net Palette File\n;Palette Name: Large\n;Colors: many\n",
                 lambda i: "FF{:02X}{:02X}{:02X}\n".format(*_rgb(i)))


def css(path):
    _lines_under(path, ":root {\n", lambda i: "  --colour-{}: #{:02x}{:02x}{:02x};\n".format(i, *_rgb(i)))


def scss(path):
    _lines_under(path, "", lambda i: "$colour-{}: #{:02x}{:02x}{:02x};\n".format(i, *_rgb(i)))


def acb(path, count=65_535):
    """A colour book of the most entries its 16-bit count holds."""
    def text(value):
        return struct.pack(">I", len(value)) + value.encode("utf-16-be")
    with open(path, "wb") as f:
        f.write(b"8BCB" + struct.pack(">HH", 1, 3000) + text("Large") + text("") + text("") + text("A large book"))
        f.write(struct.pack(">HHHH", count, 8, 4, 0))
        f.write(b"".join(text(_name(i)) + f"{i:6d}".encode() + bytes(_rgb(i)) for i in range(count)))
        f.write(b"spflspot")


def scribus(path, count):
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<SCRIBUSCOLORS Name="Large">\n')
        f.writelines(f' <COLOR NAME="{_name(i)}" RGB="#{r:02x}{g:02x}{b:02x}"/>\n'
                     for i, (r, g, b) in ((i, _rgb(i)) for i in range(count)))
        f.write("</SCRIBUSCOLORS>\n")


def sbz(path, count):
    materials = "".join(
        f'  <color>\n   <metadata>\n    <dc:identifier>{_name(i)}</dc:identifier>\n   </metadata>\n'
        f'   <values model="sRGB">{r / 255:.6f} {g / 255:.6f} {b / 255:.6f}</values>\n  </color>\n'
        for i, (r, g, b) in ((i, _rgb(i)) for i in range(count)))
    book = "".join(f'  <swatch material="{_name(i)}"/>\n' for i in range(count))
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<SwatchBook version="0.7" '
           'xmlns:dc="http://purl.org/dc/elements/1.1/">\n <metadata>\n  <dc:title>Large</dc:title>\n </metadata>\n'
           f' <materials>\n{materials} </materials>\n <book>\n{book} </book>\n</SwatchBook>\n')
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("swatchbook.xml", xml, compress_type=zipfile.ZIP_DEFLATED)


def converted(cli, source, path):
    subprocess.run([cli, "convert", source, "-o", path, "--force"], check=True, stdout=subprocess.DEVNULL)


def make_all(cli, build_dir, work):
    """(format, path, floor command) for each format: files of tens of
    megabytes where the reader's bounds allow (.aco, RIFF .pal and .acb count
    in 16 bits, the XML readers bound their documents' nodes, the texts stay
    under the plain import's 16 MiB)."""
    files = []

    def path(name):
        return os.path.join(work, name)

    gpl(path("large.gpl"), 2_500_000)
    files.append(("gpl", path("large.gpl"), ["cat", path("large.gpl")]))
    # 113 MB of .color-palette: the size of the document the target names.
    gpl(path("for-document.gpl"), 950_000)
    converted(cli, path("for-document.gpl"), path("large.color-palette"))
    simdjson = os.path.join(build_dir, "bench", "bench_simdjson_dom_parse")
    files.append(("color-palette", path("large.color-palette"), [simdjson, path("large.color-palette")]))
    gpl(path("for-ase.gpl"), 1_500_000)
    converted(cli, path("for-ase.gpl"), path("large.ase"))
    files.append(("ase", path("large.ase"), ["cat", path("large.ase")]))
    gpl(path("for-aco.gpl"), 65_535)
    converted(cli, path("for-aco.gpl"), path("large.aco"))
    files.append(("aco", path("large.aco"), ["cat", path("large.aco")]))
    clr(path("large.clr"), 150_000)
    files.append(("clr", path("large.clr"), ["cat", path("large.clr")]))
    soc(path("large.soc"), 300_000)
    files.append(("soc", path("large.soc"), ["xmllint", "--stream", "--noout", path("large.soc")]))
    kpl(path("large.kpl"), 30_000)
    files.append(("kpl", path("large.kpl"), ["unzip", "-p", path("large.kpl")]))
    jasc_pal(path("large-jasc.pal"))
    files.append(("pal (JASC)", path("large-jasc.pal"), ["cat", path("large-jasc.pal")]))
    riff_pal(path("large-riff.pal"))
    files.append(("pal (RIFF)", path("large-riff.pal"), ["cat", path("large-riff.pal")]))
    acb(path("large.acb"))
    files.append(("acb", path("large.acb"), ["cat", path("large.acb")]))
    paint_net(path("large.txt"))
    files.append(("txt", path("large.txt"), ["cat", path("large.txt")]))
    hex_text(path("large.hex"))
    files.append(("hex", path("large.hex"), ["cat", path("large.hex")]))
    # Elements and attributes together are bounded to 2^20: three a colour.
    scribus(path("large.xml"), 300_000)
    files.append(("xml (Scribus)", path("large.xml"), ["xmllint", "--stream", "--noout", path("large.xml")]))
    # Seven nodes a colour, with its place in the book.
    sbz(path("large.sbz"), 140_000)
    files.append(("sbz", path("large.sbz"), ["unzip", "-p", path("large.sbz")]))
    css(path("large.css"))
    files.append(("css", path("large.css"), ["cat", path("large.css")]))
    scss(path("large.scss"))
    files.append(("scss", path("large.scss"), ["cat", path("large.scss")]))
    for name in ("for-document.gpl", "for-ase.gpl", "for-aco.gpl"):
        os.remove(path(name))
    return files
