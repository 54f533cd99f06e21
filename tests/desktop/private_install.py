"""The build installed as a user installs it, under /usr/local, but seen only
by this test: the script runs again in a mount namespace of its own, where
/usr/local is a folder of the test's, so that GNOME's sandbox (which mounts
only /usr) runs our thumbnailer and nothing of the machine changes.

The folders every host test needs come with it: a private home, cache and
runtime folder, the MIME database with our types, and one file of every
palette format with the colours its thumbnail must show."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

SKIP = 77
PREFIX = "/usr/local"
INSIDE = "VANTEL_PRIVATE_PREFIX_ROOT"


def skip(message):
    print(f"SKIPPED: {message}")
    sys.exit(SKIP)


def enter_namespace():
    """Runs this script again where /usr/local is private; returns inside it."""
    if os.environ.get(INSIDE):
        return os.environ[INSIDE]
    if not shutil.which("unshare"):
        skip("unshare is not installed")
    root = tempfile.mkdtemp(prefix="vantel-hosts-")
    os.chmod(root, 0o755)
    user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    probe = subprocess.run(["unshare", *user, "--mount", "--propagation", "private", "true"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if probe.returncode != 0:
        shutil.rmtree(root, ignore_errors=True)
        skip(f"no private mount namespace here: {probe.stderr.strip()}")
    env = dict(os.environ, **{INSIDE: root})
    try:
        status = subprocess.run(["unshare", *user, "--mount", "--propagation", "private", "--",
                                 sys.executable, *sys.argv], env=env).returncode
    finally:
        if os.environ.get("VANTEL_HOSTS_TRACE"):
            print(f"kept {root}")
        else:
            shutil.rmtree(root, ignore_errors=True)
    sys.exit(status)


def install(build_dir, root):
    """Installs the build with the prefix /usr/local, seen there only here."""
    staged = os.path.join(root, "staged")
    subprocess.run(["cmake", "--install", build_dir, "--prefix", PREFIX],
                   env=dict(os.environ, DESTDIR=staged), check=True, stdout=subprocess.DEVNULL)
    if os.environ.get("VANTEL_HOSTS_TRACE"):
        # Each run of the thumbnailer, its words, status and messages, in ROOT/trace.log.
        program = staged + PREFIX + "/bin/vantel-thumbnailer"
        os.rename(program, program + ".real")
        with open(program, "w") as wrapper:
            wrapper.write(f"""#!/bin/sh
log={root}/trace.log
# GNOME's sandbox sees no log: there the program runs untraced.
[ -w {root} ] || exec {PREFIX}/bin/vantel-thumbnailer.real "$@"
echo "start $$ $(date +%T.%N) $*" >>$log
{PREFIX}/bin/vantel-thumbnailer.real "$@" 2>>$log
status=$?
echo "end $$ $(date +%T.%N) status $status size $(stat -c %s "$4" 2>&1)" >>$log
exit $status
""")
        os.chmod(program, 0o755)
    subprocess.run(["mount", "--bind", staged + PREFIX, PREFIX], check=True)
    subprocess.run(["update-mime-database", PREFIX + "/share/mime"], check=True)


def private_home(root):
    """A home, cache, configuration and runtime folder of the test's own, in the environment.

    Its name holds a run of blanks, as PCManFM-Qt splits an output path in it."""
    home = os.path.join(root, "home  of me")
    for folder in ("", ".cache", ".config", ".local/share", "run"):
        os.makedirs(os.path.join(home, folder), mode=0o700, exist_ok=True)
    for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"):
        os.environ.pop(name, None)
    os.environ.update(HOME=home, XDG_CACHE_HOME=home + "/.cache", XDG_CONFIG_HOME=home + "/.config",
                      XDG_DATA_HOME=home + "/.local/share", XDG_RUNTIME_DIR=home + "/run",
                      XDG_DATA_DIRS=f"{PREFIX}/share:/usr/share", GSETTINGS_BACKEND="memory",
                      NO_AT_BRIDGE="1", GTK_A11Y="none", GSK_RENDERER="cairo", QT_QPA_PLATFORM="xcb",
                      LC_ALL="C.UTF-8")
    return home


# One file of every format that has a desktop type (both forms of .pal):
# (extension, where the file is, relative to the samples or fixtures).
FORMATS = [
    ("color-palette", "example", "warm-sunset.color-palette"),
    ("ase", "fixtures", "ase/sampler_rgb-gray_group.ase"),
    ("clr", "fixtures", "clr/keyed_swiftgen_rgb-srgb-white-alpha.clr"),
    ("gpl", "samples", "gpl/gimp-data_Tango.gpl"),
    ("aco", "samples", "aco/open-color-1.6.3_v1v2.aco"),
    ("act", "samples", "act/synthetic_table_772_count40_transparent5.act"),
    ("soc", "samples", "soc/libreoffice_standard.soc"),
    ("kpl", "samples", "kpl/catppuccin-v0.1.3_krita-written.kpl"),
    ("swatches", "samples", "swatches/catppuccin-latte_script-written.swatches"),
    ("pal", "fixtures", "pal/pico-8_jasc_crlf.pal"),
    ("pal", "fixtures", "pal/sweetie-16_riff.pal"),
    ("acb", "fixtures", "acb/synthetic_rgb-book.acb"),
    ("xml", "samples", "scribus/scribus-data_Tango.xml"),
    ("txt", "fixtures", "txt/pico-8_paintnet.txt"),
    ("sbz", "samples", "sbz/synthetic_models-groups.sbz"),
]


def palette_folder(folder, places):
    """Copies one file of every format into the folder, under names with a space; returns their paths."""
    os.makedirs(folder, exist_ok=True)
    files = []
    for extension, place, relative in FORMATS:
        source = os.path.join(places[place], relative)
        if not os.path.isfile(source):
            skip(f"{source} is absent")
        target = os.path.join(folder, "My " + os.path.basename(relative))
        shutil.copyfile(source, target)
        files.append(target)
    return files


def swatch_colours(path):
    """The colours of the swatches the picture shows, the first twelve over the background, as RGB."""
    out = subprocess.run([PREFIX + "/bin/vantel", "colors", path, "--format", "hex-alpha"],
                         check=True, capture_output=True, text=True).stdout.split()
    colours = set()
    for text in out[:12]:
        a = int(text[7:9], 16)
        colours.add(tuple((int(text[i:i + 2], 16) * a + 0xEC * (255 - a) + 127) // 255 for i in (1, 3, 5)))
    return sorted(colours)


def pixels(png):
    """(width, height, rows of RGB tuples) of a PNG, read with GdkPixbuf."""
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(png)
    data, stride, step = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
    width, height = pixbuf.get_width(), pixbuf.get_height()
    rows = [[tuple(data[y * stride + x * step:y * stride + x * step + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def missing_colours(png, colours):
    """The colours that the picture does not show as a patch (a sixtieth of a swatch cell and more)."""
    width, height, rows = pixels(png)
    least = max(12, width * height // 2000)
    counts = {colour: 0 for colour in colours}
    for row in rows:
        for pixel in row:
            for colour in colours:
                if all(abs(p - c) <= 2 for p, c in zip(pixel, colour)):
                    counts[colour] += 1
    return ["%02x%02x%02x" % colour for colour, count in counts.items() if count < least]


def file_uri(path):
    return "file://" + urllib.parse.quote(path, safe="/!$&'()*+,;=:@")


def thumbnail_name(path):
    """The file name of a path's thumbnail in the freedesktop cache."""
    return hashlib.md5(file_uri(path).encode()).hexdigest() + ".png"
