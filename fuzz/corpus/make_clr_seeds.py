#!/usr/bin/env python3
"""Writes the structured seeds of the colour-list fuzz target.

  fuzz/corpus/make_clr_seeds.py [FOLDER]   (default: fuzz/corpus/clr_decode)

Both archive forms, built object by object: small valid lists that use every
kind of colour and every way of sharing an object, and the hostile shapes,
small enough for the fuzzer (under 64 KiB) yet past the decoder's bounds:
arrays that refer to the next one twice, one string under thousands of
references, one long catalogue name for every key, deep named colours. The
fuzzer mutates bytes, so each seed puts it inside a structure it would not
find on its own. bench/hostile_inputs.py builds the full-size files with the
same functions."""
import os
import struct
import sys

# Binary property lists.


def _count_marker(kind, count):
    if count < 15:
        return bytes([kind | count])
    return bytes([kind | 0xF]) + (b"\x12" + struct.pack(">I", count) if count > 0xFFFF else
                                  b"\x11" + struct.pack(">H", count) if count > 0xFF else b"\x10" + bytes([count]))


class Bplist:
    """Objects in writing order; containers hold indices of other objects, and
    any object may be referred to many times."""

    def __init__(self):
        self.objects = []  # (body bytes, references) in writing order

    def _add(self, head, refs=()):
        self.objects.append((head, list(refs)))
        return len(self.objects) - 1

    def string(self, text):
        try:
            raw = text.encode("ascii")
            return self._add(_count_marker(0x50, len(raw)) + raw)
        except UnicodeEncodeError:
            raw = text.encode("utf-16-be")
            return self._add(_count_marker(0x60, len(raw) // 2) + raw)

    def data(self, raw):
        return self._add(_count_marker(0x40, len(raw)) + raw)

    def integer(self, value):
        return self._add(b"\x10" + bytes([value]) if value < 256 else b"\x12" + struct.pack(">I", value))

    def uid(self, value):
        return self._add(b"\x80" + bytes([value]) if value < 256 else b"\x81" + struct.pack(">H", value)
                         if value < 65536 else b"\x83" + struct.pack(">I", value))

    def array(self, elements):
        return self._add(_count_marker(0xA0, len(elements)), elements)

    def dictionary(self, items):
        return self._add(_count_marker(0xD0, len(items)), [k for k, _ in items] + [v for _, v in items])

    def bytes(self, top):
        """The file: references and offsets as narrow as they fit."""
        count = len(self.objects)
        ref_size = 1 if count <= 0xFF else 2 if count <= 0xFFFF else 4
        ref_format = {1: ">B", 2: ">H", 4: ">I"}[ref_size]
        out = bytearray(b"bplist00")
        offsets = []
        for head, refs in self.objects:
            offsets.append(len(out))
            out += head
            for ref in refs:
                out += struct.pack(ref_format, ref)
        table = len(out)
        offset_size = 1 if table <= 0xFF else 2 if table <= 0xFFFF else 4
        offset_format = {1: ">B", 2: ">H", 4: ">I"}[offset_size]
        for offset in offsets:
            out += struct.pack(offset_format, offset)
        out += bytes(6) + bytes([offset_size, ref_size]) + struct.pack(">QQQ", count, top, table)
        return bytes(out)


class KeyedList:
    """A keyed colour list: archived objects go into $objects and are named by
    UID; dictionary keys and class descriptions are written once and shared,
    as macOS writes them."""

    def __init__(self):
        self.plist = Bplist()
        self.objects = [self.plist.string("$null")]
        self._keys = {}
        self._classes = {}

    def key(self, name):
        if name not in self._keys:
            self._keys[name] = self.plist.string(name)
        return self._keys[name]

    def archived(self, index):
        """Puts a plist object into $objects; gives its UID."""
        self.objects.append(index)
        return len(self.objects) - 1

    def text(self, value):
        return self.archived(self.plist.string(value))

    def class_of(self, name, supers=("NSObject",)):
        if name not in self._classes:
            p = self.plist
            names = p.array([p.string(n) for n in (name, *supers)])
            self._classes[name] = self.archived(p.dictionary([(self.key("$classname"), p.string(name)),
                                                              (self.key("$classes"), names)]))
        return self._classes[name]

    def color(self, kind, **fields):
        """An NSColor with these fields: bytes become data, ints integers, and
        ("uid", n) a reference to an archived object."""
        p = self.plist
        items = [(self.key("$class"), p.uid(self.class_of("NSColor"))), (self.key("NSColorSpace"), p.integer(kind))]
        for name, value in fields.items():
            if isinstance(value, bytes):
                value = p.data(value)
            elif isinstance(value, int):
                value = p.integer(value)
            else:
                value = p.uid(value[1])
            items.append((self.key(name), value))
        return self.archived(p.dictionary(items))

    def rgb(self, components, kind=2):
        return self.color(kind, NSRGB=components.encode() + b"\0")

    def named(self, catalogue_uid, name_uid, fallback_uid=None):
        fields = {"NSCatalogName": ("uid", catalogue_uid), "NSColorName": ("uid", name_uid)}
        if fallback_uid is not None:
            fields["NSColor"] = ("uid", fallback_uid)
        return self.color(6, **fields)

    def color_space(self, **fields):
        p = self.plist
        items = [(self.key("$class"), p.uid(self.class_of("NSColorSpace")))]
        items += [(self.key(n), p.integer(v) if isinstance(v, int) else p.data(v)) for n, v in fields.items()]
        return self.archived(p.dictionary(items))

    def bytes(self, keys, colors, extra=None):
        """The archive of these keys and colours (UIDs; 0 for no colour);
        `extra` is one more entry of $top, a plist object."""
        p = self.plist

        def array(uids):
            elements = [p.uid(u) for u in uids]
            return self.archived(p.dictionary([(self.key("NS.objects"), p.array(elements)),
                                               (self.key("$class"), p.uid(self.class_of("NSMutableArray")))]))

        top_items = [(self.key("NSKeys"), p.uid(array(keys))), (self.key("NSColors"), p.uid(array(colors)))]
        if extra is not None:
            top_items.append((self.key("extra"), extra))
        top = p.dictionary(top_items)
        root = p.dictionary([(self.key("$archiver"), p.string("NSKeyedArchiver")),
                             (self.key("$version"), p.integer(100000)),
                             (self.key("$top"), top), (self.key("$objects"), p.array(self.objects))])
        return p.bytes(root)


def keyed_kinds():
    """One colour of each kind, custom spaces, archived strings and data,
    UTF-16 keys, a shared colour, a key without a colour."""
    k = KeyedList()
    p = k.plist
    srgb = k.color_space(NSID=7)
    p3 = k.color_space(NSSpaceID=12)
    boxed_data = k.archived(p.dictionary([(k.key("NS.data"), p.data(b"0.5 0.25 0\0")),
                                          (k.key("$class"), p.uid(k.class_of("NSMutableData")))]))
    boxed_key = k.archived(p.dictionary([(k.key("NS.string"), p.string("boxed")),
                                         (k.key("$class"), p.uid(k.class_of("NSString")))]))
    red = k.color(1, NSRGB=b"1 0 0\0", NSComponents=b"0.9 0.1 0.1 1", NSCustomColorSpace=("uid", srgb))
    colors = [red,
              k.color(1, NSRGB=b"0 1 0\0", NSComponents=b"0 1 0 0.5", NSCustomColorSpace=("uid", p3)),
              k.rgb("0 0 1"),
              k.color(3, NSWhite=b"1 0.8\0"),
              k.color(4, NSWhite=b"0.2\0"),
              k.color(5, NSCMYK=b"0 1 1 0 1\0"),
              k.named(k.text("System"), k.text("labelColor"), k.rgb("0 0 0")),
              k.color(2, NSRGB=("uid", boxed_data)),
              red, 0]
    keys = [k.text(t) for t in ("red", "green", "blue", "white", "grey", "cmyk", "named")]
    keys += [boxed_key, k.text("\u7EA2\u6885\u8272"), k.text("none")]
    return k.bytes(keys, colors)


def keyed_many(count):
    """`count` distinct keys and colours."""
    k = KeyedList()
    keys = [k.text(f"colour {i}") for i in range(count)]
    colors = [k.rgb(f"{i % 256 / 255:.10g} 0.5 {i % 2}") for i in range(count)]
    return k.bytes(keys, colors)


def keyed_exponential(levels):
    """A valid list whose $top also holds arrays that each refer to the next
    one twice: 2^levels arrays once expanded."""
    k = KeyedList()
    node = k.plist.array([])
    for _ in range(levels):
        node = k.plist.array([node, node])
    return k.bytes([k.text("k")], [k.rgb("1 0 0")], extra=node)


def keyed_plist_shared(length, references):
    """$objects refers to one string of `length` letters `references` times."""
    k = KeyedList()
    text = k.plist.string("k" * length)
    color = k.rgb("1 0 0")
    return k.bytes([k.archived(text) for _ in range(references)], [color] * references)


def keyed_key_shared(length, references):
    """One key object of `length` letters under `references` UIDs."""
    k = KeyedList()
    key = k.text("k" * length)
    color = k.rgb("1 0 0")
    return k.bytes([key] * references, [color] * references)


def keyed_catalogue_shared(length, keys):
    """`keys` distinct keys whose colour is one named colour with a catalogue
    name of `length` letters."""
    k = KeyedList()
    color = k.named(k.text("c" * length), k.text("n"))
    return k.bytes([k.text(str(i)) for i in range(keys)], [color] * keys)


def icc_profile(variant):
    """A small matrix-and-curves RGB display profile; `variant` moves the red
    colorant by 1/65536 steps, so every variant is a profile of its own."""

    def xyz(x, y, z):
        return b"XYZ " + bytes(4) + struct.pack(">iii", *(round(v * 65536) for v in (x, y, z)))

    red = xyz(0.4361 + variant / 65536, 0.2225, 0.0139)
    curve = b"curv" + bytes(4) + struct.pack(">IH", 1, 563) + bytes(2)  # gamma 2.2 in u8.8
    tags = [(b"wtpt", xyz(0.9642, 1.0, 0.8249)), (b"rXYZ", red), (b"gXYZ", xyz(0.3851, 0.7169, 0.0971)),
            (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)), (b"rTRC", curve), (b"gTRC", curve), (b"bTRC", curve)]
    table = struct.pack(">I", len(tags))
    body = b""
    offset = 128 + 4 + 12 * len(tags)
    for signature, data in tags:
        table += signature + struct.pack(">II", offset + len(body), len(data))
        body += data
    size = offset + len(body)
    header = (struct.pack(">I", size) + bytes(4) + struct.pack(">I", 0x02100000) + b"mntrRGB XYZ " + bytes(12) +
              b"acsp" + bytes(28) + struct.pack(">iii", 63190, 65536, 54061) + bytes(48))
    return header + table + body


def keyed_icc_spaces(count):
    """`count` colours, each in a colour space of its own ICC profile."""
    k = KeyedList()
    keys, colors = [], []
    for i in range(count):
        space = k.color_space(NSICC=icc_profile(i))
        keys.append(k.text(f"colour {i}"))
        colors.append(k.color(1, NSRGB=b"0.5 0.5 0.5\0", NSComponents=b"0.5 0.25 0.75 1",
                              NSCustomColorSpace=("uid", space)))
    return k.bytes(keys, colors)


def keyed_fallback_cycle():
    """A named colour whose fallback colour is itself."""
    k = KeyedList()
    uid = len(k.objects) + 3  # after the catalogue, the name and the class
    color = k.named(k.text("c"), k.text("n"), uid)
    assert color == uid
    return k.bytes([k.text("k")], [color])


# Typedstreams (little-endian).


def _ts_int(value):
    if -110 <= value <= 127:
        return struct.pack("<b", value)
    if -32768 <= value <= 32767:
        return b"\x81" + struct.pack("<h", value)
    return b"\x82" + struct.pack("<i", value)


def _ts_text(raw):
    return _ts_int(len(raw)) + raw


def _ts_ref(index):
    """A reference to entry `index` of the string or the object table."""
    return _ts_int(index - 110)


class TypedStream:
    """A typedstream writer that numbers shared strings and objects as the
    reader does, so that later values can refer to earlier ones."""

    def __init__(self, count):
        self.out = bytearray(b"\x04\x0bstreamtyped" + _ts_int(1000))
        self.strings = {}
        self.objects = 0
        self.classes = {}
        self.shared("i")
        self.out += b"\x01"
        self.shared("@i")
        self.out += b"\x85" + _ts_int(count)

    def shared(self, text):
        """A shared string: new the first time, a reference after."""
        if text in self.strings:
            self.out += _ts_ref(self.strings[text])
        else:
            self.strings[text] = len(self.strings)
            self.out += b"\x84" + _ts_text(text.encode())

    def new_object(self):
        self.out += b"\x84"
        self.objects += 1
        return self.objects - 1

    def class_chain(self, name, version, superclass="NSObject"):
        if name in self.classes:
            self.out += _ts_ref(self.classes[name])
            return
        self.out += b"\x84"
        self.classes[name] = self.objects
        self.objects += 1
        self.shared(name)
        self.out += _ts_int(version)
        if superclass is None:
            self.out += b"\x85"
        else:
            self.class_chain(superclass, 0, None if superclass == "NSObject" else "NSObject")

    def string_object(self, raw):
        index = self.new_object()
        self.class_chain("NSString", 1)
        self.shared("+")
        self.out += _ts_text(raw) + b"\x86"
        return index

    def rgb_object(self, kind, rgba, class_name="NSColor"):
        index = self.new_object()
        self.class_chain(class_name, 0, "NSColor" if class_name != "NSColor" else "NSObject")
        self.shared("c")
        self.out += bytes([kind])
        self.shared("ffff")
        for value in rgba:
            self.out += _ts_int(int(value)) if value == int(value) else b"\x83" + struct.pack("<f", value)
        self.out += b"\x86"
        return index

    def named_object(self, catalogue, name, fallback=None):
        """A named colour; catalogue and name are callables that write an
        object value, fallback one or None for nil."""
        index = self.new_object()
        self.class_chain("NSColor", 0)
        self.shared("c")
        self.out += b"\x06"
        self.shared("@@@")
        catalogue()
        name()
        if fallback is None:
            self.out += b"\x85"
        else:
            fallback()
        self.out += b"\x86"
        return index

    def ref(self, index):
        self.out += _ts_ref(index)

    def pair(self):
        self.shared("@@")

    def bytes(self):
        return bytes(self.out)


def typed_kinds():
    """Every colour kind, a back-referenced colour, UTF-8 keys, nil colour."""
    t = TypedStream(7)
    t.pair(), t.rgb_object(1, (1, 0.5, 0.25, 1)), t.string_object(b"generic")
    t.pair()
    device = t.rgb_object(2, (0, 0, 1, 0.5))
    t.string_object("\u6843\u8272".encode())
    t.pair(), t.ref(device), t.string_object(b"again")
    t.pair(), t.out.extend(b"\x85"), t.string_object(b"nil colour")
    for kind, values, key in ((3, (1, 0.8), b"white"), (5, (0, 1, 1, 0, 1), b"cmyk")):
        t.pair()
        t.new_object(), t.class_chain("NSColor", 0), t.shared("c")
        t.out += bytes([kind])
        t.shared("f" * len(values))
        for value in values:
            t.out += b"\x83" + struct.pack("<f", value)
        t.out += b"\x86"
        t.string_object(key)
    t.pair()
    t.named_object(lambda: t.string_object(b"System"), lambda: t.string_object(b"labelColor"), lambda: t.ref(device))
    t.string_object(b"named")
    return t.bytes()


def typed_many(count):
    """`count` distinct keys and colours."""
    t = TypedStream(count)
    for i in range(count):
        t.pair(), t.rgb_object(2, (i % 256 / 256, 0.5, 0, 1)), t.string_object(str(i).encode())
    return t.bytes()


def typed_key_shared(length, pairs):
    """One key of `length` letters, referred to by every pair."""
    t = TypedStream(pairs)
    t.pair()
    color = t.rgb_object(2, (1, 0, 0, 1))
    key = t.string_object(b"k" * length)
    for _ in range(pairs - 1):
        t.pair(), t.ref(color), t.ref(key)
    return t.bytes()


def typed_class_shared(length, pairs):
    """Every colour of a new class whose name, `length` letters, is one shared
    string; each class a subclass of NSColor."""
    t = TypedStream(pairs)
    t.pair(), t.rgb_object(2, (1, 0, 0, 1)), t.string_object(b"0")
    name = "C" * length
    for i in range(1, pairs):
        t.pair()
        t.classes.pop(name, None)  # a new class entry each time, named by the shared string
        t.rgb_object(2, (0, 1, 0, 1), class_name=name)
        t.string_object(str(i).encode())
    return t.bytes()


def typed_catalogue_shared(length, pairs):
    """Named colours whose catalogue is one string of `length` letters."""
    t = TypedStream(pairs)
    t.pair()
    t.rgb_object(2, (1, 0, 0, 1))
    catalogue = t.string_object(b"c" * length)
    for i in range(1, pairs):
        t.pair()
        t.named_object(lambda: t.ref(catalogue), lambda: t.ref(catalogue))
        t.string_object(str(i).encode())
    return t.bytes()


def typed_nested_named(levels):
    """A named colour whose fallback is a named colour, `levels` deep."""
    t = TypedStream(1)
    t.pair()

    def colour(level):
        fallback = (lambda: colour(level + 1)) if level + 1 < levels else None
        t.named_object(lambda: t.string_object(b"cat"), lambda: t.string_object(b"nm"), fallback)

    colour(0)
    t.string_object(b"key")
    return t.bytes()


SEEDS = {
    "keyed-kinds.clr": lambda: keyed_kinds(),
    "keyed-400-colours.clr": lambda: keyed_many(400),
    "keyed-exponential-12.clr": lambda: keyed_exponential(12),
    "keyed-exponential-26.clr": lambda: keyed_exponential(26),
    "keyed-plist-shared-string.clr": lambda: keyed_plist_shared(32000, 2200),
    "keyed-uid-shared-key.clr": lambda: keyed_key_shared(30000, 2000),
    "keyed-shared-catalogue.clr": lambda: keyed_catalogue_shared(24000, 1800),
    "keyed-fallback-cycle.clr": lambda: keyed_fallback_cycle(),
    "keyed-icc-spaces.clr": lambda: keyed_icc_spaces(40),
    "typed-kinds.clr": lambda: typed_kinds(),
    "typed-shared-key.clr": lambda: typed_key_shared(30000, 3000),
    "typed-shared-class-name.clr": lambda: typed_class_shared(20000, 1500),
    "typed-shared-catalogue.clr": lambda: typed_catalogue_shared(24000, 1800),
    "typed-nested-named-3.clr": lambda: typed_nested_named(3),
    "typed-nested-named-40.clr": lambda: typed_nested_named(40),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "clr_decode")
    os.makedirs(folder, exist_ok=True)
    for name, make in SEEDS.items():
        data = make()
        assert len(data) <= 65536, (name, len(data))  # the fuzz runs' -max_len
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
