"""Reads the Android and Swift exports in the manifest back: Android XML
through Python's XML parser, Swift by the language's lexical rules (no
Swift compiler runs here). Each must hold every colour with its opacity,
under valid, unique identifiers."""

import json
import re
import sys
import xml.etree.ElementTree as ElementTree

JAVA_KEYWORDS = set(
    "abstract assert boolean break byte case catch char class const continue default do double else enum extends "
    "false final finally float for goto if implements import instanceof int interface long native new null package "
    "private protected public return short static strictfp super switch synchronized this throw throws transient "
    "true try void volatile while".split())
# The Swift book's "Keywords and Punctuation": words reserved in declarations,
# statements and expressions, which no plain identifier may be.
SWIFT_KEYWORDS = set(
    "associatedtype borrowing class consuming deinit enum extension fileprivate func import init inout internal let "
    "nonisolated open operator private precedencegroup protocol public rethrows static struct subscript typealias var "
    "break case catch continue default defer do else fallthrough for guard if in repeat return throw switch where "
    "while Any as await catch false is nil rethrows self Self super throw throws true try _".split())

failures = 0
checks = 0


def check(condition, palette, target, message):
    global failures, checks
    checks += 1
    if not condition:
        failures += 1
        print(f"FAIL {palette['source']} {target}: {message}", file=sys.stderr)


def channels(color):
    hex_text = color["hex"].upper()
    return [int(hex_text[i:i + 2], 16) for i in (1, 3, 5)]


def alpha_byte(opacity):
    return int(opacity * 255 + 0.5)


def check_android(palette, path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        check(False, palette, "androidXML", f"XML parser fails: {error}")
        return
    check(root.tag == "resources", palette, "androidXML", f"root is {root.tag}")
    entries = list(root)
    check(all(e.tag == "color" for e in entries), palette, "androidXML", "only <color> elements")
    names = [e.get("name") for e in entries]
    check(len(entries) == len(palette["colors"]), palette, "androidXML",
          f"{len(entries)} entries for {len(palette['colors'])} colours")
    check(len(set(names)) == len(names), palette, "androidXML", "names repeat")
    for name in names:
        check(re.fullmatch(r"[a-z][a-z0-9_]*", name or "") is not None and name not in JAVA_KEYWORDS, palette,
              "androidXML", f"name {name!r}")
    for entry, color in zip(entries, palette["colors"]):
        r, g, b = channels(color)
        want = f"#{alpha_byte(color['opacity']):02X}{r:02X}{g:02X}{b:02X}"
        check(entry.text == want, palette, "androidXML", f"{entry.get('name')} is {entry.text}, not {want}")


ESCAPES = {"0": "\0", "\\": "\\", "t": "\t", "n": "\n", "r": "\r", '"': '"', "'": "'"}


def swift_string(literal):
    """The value of a one-line Swift string literal, or None when it is not one."""
    if len(literal) < 2 or literal[0] != '"' or literal[-1] != '"':
        return None
    body, out, i = literal[1:-1], [], 0
    while i < len(body):
        c = body[i]
        if c in "\n\r" or c == '"':
            return None
        if c != "\\":
            out.append(c)
            i += 1
            continue
        escape = body[i + 1:i + 2]
        if escape in ESCAPES:
            out.append(ESCAPES[escape])
            i += 2
        elif escape == "u":
            m = re.match(r"\\u\{([0-9A-Fa-f]{1,8})\}", body[i:])
            if not m:
                return None
            out.append(chr(int(m.group(1), 16)))
            i += len(m.group(0))
        else:
            return None  # "\(" would interpolate; others do not exist
    return "".join(out)


def p3_to_srgb(r, g, b):
    lin = lambda c: c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    gam = lambda c: 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    R, G, B = lin(r), lin(g), lin(b)
    X = 0.4865709486482162 * R + 0.26566769316909306 * G + 0.1982172852343625 * B
    Y = 0.2289745640697488 * R + 0.6917385218365064 * G + 0.079286914093745 * B
    Z = 0.04511338185890264 * G + 1.043944368900976 * B
    rgb = (3.2409699419045226 * X - 1.537383177570094 * Y - 0.4986107602930034 * Z,
           -0.9692436362808796 * X + 1.8759675015077202 * Y + 0.04155505740717559 * Z,
           0.05563007969699366 * X - 0.20397695888897652 * Y + 1.0569715142428786 * Z)
    return [round(min(1, max(0, gam(c))) * 255) for c in rgb]


IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
CONSTANT = re.compile(r"  static let (\S+) = Color\(\.(sRGB|displayP3), red: ([0-9.]+), green: ([0-9.]+), "
                      r"blue: ([0-9.]+), opacity: ([0-9.]+)\)")
ENTRY = re.compile(r'    \((".*"), (\S+)\),')


def check_swift(palette, path):
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    check("import SwiftUI" in lines, palette, "swift", "imports SwiftUI")
    enums = [re.fullmatch(r"enum (\S+) \{", line) for line in lines]
    enums = [m.group(1) for m in enums if m]
    check(len(enums) == 1 and IDENTIFIER.fullmatch(enums[0]) and enums[0] not in SWIFT_KEYWORDS, palette, "swift",
          f"one enum with a valid name: {enums}")
    for line in lines:
        stripped = line.strip()
        check(stripped == "" or stripped.startswith(("//", "static let", "(", "]", "}", "import", "enum")), palette,
              "swift", f"unexpected line {line[:80]!r}")
    constants = []
    for index, line in enumerate(lines):
        m = CONSTANT.fullmatch(line)
        if m:
            constants.append((index, m))
    names = [m.group(1) for _, m in constants]
    colors = palette["colors"]
    check(len(constants) == len(colors), palette, "swift", f"{len(constants)} constants for {len(colors)} colours")
    check(len(set(names + ["all"])) == len(names) + 1, palette, "swift", "names repeat or take 'all'")
    for name in names:
        check(IDENTIFIER.fullmatch(name) is not None and name not in SWIFT_KEYWORDS, palette, "swift", f"name {name!r}")
    for (index, m), color in zip(constants, colors):
        space, values = m.group(2), [float(m.group(k)) for k in range(3, 7)]
        want_space = "displayP3" if color["colorSpace"] == "displayP3" else "sRGB"
        check(space == want_space, palette, "swift", f"{m.group(1)} in .{space}, not .{want_space}")
        got = p3_to_srgb(*values[:3]) if space == "displayP3" else [round(v * 255) for v in values[:3]]
        check(all(abs(a - b) <= 1 for a, b in zip(got, channels(color))), palette, "swift", f"{m.group(1)} colour")
        check(abs(values[3] - color["opacity"]) <= 0.00005, palette, "swift", f"{m.group(1)} opacity")
        says_generic = "Generic RGB" in lines[index - 1]
        check(says_generic == (color["colorSpace"] == "genericRGB"), palette, "swift", f"{m.group(1)} space comment")
    entries = [ENTRY.fullmatch(line) for line in lines]
    entries = [m for m in entries if m]
    check([m.group(2) for m in entries] == names, palette, "swift", "'all' lists every constant in order")
    for m, color in zip(entries, colors):
        value = swift_string(m.group(1))
        want = color["displayName"]
        check(value == want, palette, "swift", f"string {m.group(1)[:60]} is not {want[:60]!r}")


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        manifest = json.load(file)
    for palette in manifest:
        check_android(palette, palette["files"]["androidXML"])
        check_swift(palette, palette["files"]["swift"])
    print(f"check_exports.py: {len(manifest)} palettes, {checks} checks, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
