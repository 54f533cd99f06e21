#!/usr/bin/env python3
"""Writes the seeds of the container-format fuzz targets: small valid Krita
palettes, Procreate swatches and LibreOffice colour tables that reach each
branch of their readers. Run from anywhere; the seeds are checked in beside
this script, so run it again after changing it."""

import base64
import json
import pathlib
import zipfile

here = pathlib.Path(__file__).resolve().parent
fixtures = here.parent.parent / "tests" / "fixtures"


def write_zip(path, entries, method=zipfile.ZIP_DEFLATED):
    path.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, *stored in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if stored or method == zipfile.ZIP_STORED else method
            archive.writestr(info, data)


# An sRGB profile that Krita embedded in a real palette, under a name that
# is not one of Krita's built-in sRGB names, so that it is loaded.
with zipfile.ZipFile(fixtures / "kpl" / "catppuccin-v0.1.3_krita-written.kpl") as krita:
    icc = krita.read("sRGB-elle-V2-srgbtrc.icc")


def entry(name, definition, position):
    place = f'<Position row="{position[0]}" column="{position[1]}"/>' if position else ""
    return f'<ColorSetEntry spot="false" bitdepth="U8" id="{name}" name="{name}">{definition}{place}</ColorSetEntry>'


kpl = here / "kpl_import"
write_zip(kpl / "minimal.kpl", [
    ("mimetype", "krita/x-colorset", "stored"),
    ("colorset.xml", '<ColorSet name="Minimal">' + entry("a", '<sRGB r="1" g="0.5" b="0"/>', (0, 0)) + "</ColorSet>"),
], zipfile.ZIP_STORED)
write_zip(kpl / "models-and-groups.kpl", [
    ("mimetype", "krita/x-colorset", "stored"),
    ("colorset.xml",
     '<ColorSet name="Models" columns="3" rows="2">'
     + entry("rgb", '<RGB space="sRGB-elle-V2-srgbtrc.icc" r="0.2" g="0.4" b="0.6"/>', (1, 0))
     + entry("cmyk", '<CMYK space="Chemical proof" c="0.1" m="0.9" y="0.4" k="0.2"/>', (0, 2))
     + entry("lab", '<Lab space="Lab identity built-in" L="54.29" a="80.81" b="69.89"/>', (0, 0))
     + entry("gray", '<Gray space="Gray-D50-elle-V2-srgbtrc.icc" g="0.5"/>', None)
     + entry("xyz", '<XYZ space="XYZ identity built-in" x="0.2" y="0.2" z="0.2"/>', (0, 1))
     + '<Group name="Accents" rows="1">'
     + entry("g1", '<sRGB r="0" g="1" b="0"/>', (0, 1)) + entry("g0", '<sRGB r="0" g="0" b="1"/>', (0, 0))
     + "</Group></ColorSet>"),
    ("profiles.xml", '<Profiles><Profile name="sRGB-elle-V2-srgbtrc.icc" filename="sRGB-elle-V2-srgbtrc.icc" '
                     'colorModelId="RGBA" colorDepthId="U8"/></Profiles>'),
])
write_zip(kpl / "embedded-profile.kpl", [
    ("mimetype", "krita/x-colorset", "stored"),
    ("colorset.xml", "<ColorSet>" + entry("p", '<RGB space="Embedded" r="0.25" g="1" b="0"/>', (0, 0))
     + entry("q", '<RGB space="embedded.icc" r="0.75" g="0" b="1"/>', (0, 1)) + "</ColorSet>"),
    ("profiles.xml", '<Profiles><Profile name="Embedded" filename="embedded.icc" colorModelId="RGBA"/></Profiles>'),
    ("embedded.icc", icc),
])


def swatch(h, s, b, alpha=1, **more):
    return {"hue": h, "saturation": s, "brightness": b, "alpha": alpha, "colorSpace": 0, **more}


procreate = here / "procreate_import"
write_zip(procreate / "object-root.swatches", [
    ("Swatches.json", json.dumps({"name": " Object ", "swatches": [swatch(0, 1, 1), None, swatch(0.6, 0.3, 0.8, 0.5)]})),
])
write_zip(procreate / "array-root.swatches", [
    ("Swatches.json", json.dumps([{"name": "First", "swatches": [swatch(0.3, 0.7, 0.9)]},
                                  {"name": "Second", "swatches": [swatch(0.9, 0.2, 0.1)]}], indent=2)),
], zipfile.ZIP_STORED)
profile_hash = "seed-profile"
write_zip(procreate / "procreate5-profile.swatches", [
    ("Swatches.json", json.dumps({
        "name": "Profiled",
        "swatches": [None, swatch(0.12, 0.59, 0.67, origin=1, colorModel=0, version="5.0",
                                  colorProfile=profile_hash, components=[0.12, 0.59, 0.67])],
        "colorProfiles": [{"colorSpace": 0, "hash": profile_hash,
                           "iccData": base64.encodebytes(icc).decode().replace("\n", "\r\n")}],
    })),
])

soc = here / "soc_import"
soc.mkdir(parents=True, exist_ok=True)
(soc / "openoffice-namespaces.soc").write_text(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<office:color-table xmlns:office="http://openoffice.org/2000/office" '
    'xmlns:draw="http://openoffice.org/2000/drawing">\n'
    '  <!-- a comment -->\n'
    '  <draw:color draw:name="Black &amp; White" draw:color="#000000"/>\n'
    '  <draw:color draw:name="" draw:color="#ff8000"/>\n'
    '  <draw:color draw:name="no value"/>\n'
    '</office:color-table>\n')
(soc / "oasis-namespaces.soc").write_text(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<!DOCTYPE ooo:color-table SYSTEM "office.dtd">\n'
    '<ooo:color-table xmlns:ooo="http://openoffice.org/2004/office" '
    'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0">\n'
    '  <draw:color draw:name="Green &#38; Gold" draw:color="#18A303"/>\n'
    '  <draw:color draw:name="Blue" draw:color=" #0369a3 "/>\n'
    '</ooo:color-table>\n')
