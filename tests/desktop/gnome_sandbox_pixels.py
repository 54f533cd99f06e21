#!/usr/bin/python3
"""GNOME's thumbnail factory, which runs the thumbnailer in its bubblewrap
sandbox on a copy named gnome-desktop-file-to-thumbnail.EXT, and a direct
run of the installed thumbnailer on the file under its own name draw the
same pixels, for one file of every palette format. The build is installed
as a user installs it (under /usr/local, seen only by this test).
Exit 77 (skipped) where the factory cannot run.

  gnome_sandbox_pixels.py BUILD_DIR EXAMPLES_DIR SAMPLES_DIR FIXTURES_DIR HOSTS_DIR"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import private_install as P  # noqa: E402


def decoded(png):
    """The picture's size and the bytes of its pixels, as GdkPixbuf reads them, alpha made explicit."""
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(png)
    if not pixbuf.get_has_alpha():
        pixbuf = pixbuf.add_alpha(False, 0, 0, 0)
    data, stride, width = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_width()
    rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(pixbuf.get_height()))
    return (width, pixbuf.get_height()), rows


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, examples, samples, fixtures, hosts = sys.argv[1:]
    factory = os.path.join(hosts, "gnome-thumb")
    if not os.access(factory, os.X_OK):
        P.skip(f"no desktop host tools at {hosts}")
    for tool in ("bwrap", "update-mime-database"):
        if not shutil.which(tool):
            P.skip(f"{tool} is not installed (scripts/install-deps.sh test installs it)")
    if subprocess.run(["/usr/bin/python3", "-c", 'import gi; gi.require_version("GnomeDesktop", "4.0")'],
                      stderr=subprocess.DEVNULL).returncode != 0:
        P.skip("GNOME desktop introspection data is not installed")
    root = P.enter_namespace()
    P.install(build_dir, root)
    P.private_home(root)
    files = P.palette_folder(os.path.join(root, "Palettes"), {"example": examples, "samples": samples,
                                                             "fixtures": fixtures})
    # The installed entry, naming the installed program, which the sandbox sees under /usr.
    entry = os.path.join(root, "vantel-test.thumbnailer")
    with open(P.PREFIX + "/share/thumbnailers/vantel-palette.thumbnailer") as installed, open(entry, "w") as copy:
        for line in installed:
            copy.write(re.sub(r"^(TryExec=|Exec=)vantel-thumbnailer", rf"\g<1>{P.PREFIX}/bin/vantel-thumbnailer", line))
    xml = P.PREFIX + "/share/mime/packages/vantel-palette.xml"

    status = 0
    for path in files:
        name = os.path.basename(path)
        out = subprocess.run([factory, "--size", "256", "--thumbnailer", entry, "--mime-xml", xml, "--timeout", "60",
                              "--keep", path], capture_output=True, text=True)
        report = out.stdout + out.stderr
        tree = re.search(r"^kept private tree: (.*)$", report, re.M)
        thumbnail = re.search(r"^thumbnail: *(.*)$", report, re.M)
        try:
            if out.returncode != 0 or not thumbnail or "RESULT: OK  256x256" not in report:
                print(f"FAILED: {name}: the factory made no 256 x 256 thumbnail\n{report}")
                status = 1
                continue
            direct = os.path.join(root, "direct.png")
            subprocess.run([P.PREFIX + "/bin/vantel-thumbnailer", "-s", "256", path, direct], check=True)
            sandboxed, outside = decoded(thumbnail.group(1)), decoded(direct)
            if sandboxed != outside:
                differing = sum(a != b for a, b in zip(sandboxed[1], outside[1]))
                print(f"FAILED: {name}: the sandbox's picture differs from the direct run's "
                      f"({sandboxed[0]} against {outside[0]}, {differing} bytes differ)")
                status = 1
            else:
                sandbox = re.search(r"^sandbox: *(.*)$", report, re.M)
                print(f"{name}: identical pixels in and out of the sandbox ({sandbox.group(1) if sandbox else '?'})")
        finally:
            if tree and tree.group(1).startswith("/tmp/"):
                shutil.rmtree(tree.group(1), ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
