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


def converted(cli, source, path):
    subprocess.run([cli, "convert", source, "-o", path, "--force"], check=True, stdout=subprocess.DEVNULL)


def make_all(cli, build_dir, work):
    """(format, path, floor command) for each format: files of tens of
    megabytes where the reader's bounds allow (.aco counts in 16 bits, the
    XML readers bound their documents' nodes)."""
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
    for name in ("for-document.gpl", "for-ase.gpl", "for-aco.gpl"):
        os.remove(path(name))
    return files
