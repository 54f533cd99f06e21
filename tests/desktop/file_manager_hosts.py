#!/usr/bin/python3
"""Opens each real file manager (Nautilus, Nemo, Caja, Thunar with tumbler,
PCManFM-Qt) under Xvfb on a folder holding one file of every palette format,
in a home of its own with the build installed as a user installs it, and
checks that every file got a thumbnail in that home's freedesktop cache
showing the palette's colours. Each host starts on an empty cache, with its
own session bus; its thumbnails are waited for, never slept for.
Exit 77 (skipped) where a host or the display cannot run.

  file_manager_hosts.py BUILD_DIR EXAMPLES_DIR SAMPLES_DIR FIXTURES_DIR [HOST...]"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import private_install as P  # noqa: E402

FLAVOURS = ("normal", "large", "x-large", "xx-large")
# How long a host may take for the whole folder, on a loaded machine.
WAIT_SECONDS = int(os.environ.get("VANTEL_HOSTS_WAIT", "180"))
# A host that has made some thumbnails and no more for this long has done
# all it will for this opening.
QUIET_SECONDS = 30
# Tumbler loses a thumbnail or two in most openings of a folder by Thunar
# (see tumbler_leftovers): a file still without one after this many is ours.
THUNAR_OPENINGS = 6

HOSTS = {
    "nautilus": ["nautilus", "--new-window"],
    "nemo": ["nemo", "--no-desktop"],
    "caja": ["caja", "--no-desktop", "--browser"],
    "thunar": ["thunar"],
    "pcmanfm-qt": ["pcmanfm-qt"],
}


def start_display(root):
    """Starts Xvfb; returns it once it answers."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=open(os.path.join(root, "xvfb.log"), "w"),
                            start_new_session=True)
    os.close(write)
    with os.fdopen(read) as display:
        number = display.readline().strip()  # written once the server listens
    if not number:
        P.skip("Xvfb did not start: " + open(os.path.join(root, "xvfb.log")).read())
    os.environ["DISPLAY"] = ":" + number
    return xvfb


def stop(process):
    """Ends the process and everything it started, its session of processes."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=20)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    process.wait()


def thumbnails(cache, files):
    """Each file's thumbnail in the cache, or its failure entry, or nothing yet."""
    found = {}
    for path in files:
        name = P.thumbnail_name(path)
        for flavour in FLAVOURS:
            candidate = os.path.join(cache, "thumbnails", flavour, name)
            if os.path.isfile(candidate) and os.path.getsize(candidate) > 0:
                found[path] = candidate
        if path not in found and os.path.isdir(os.path.join(cache, "thumbnails", "fail")):
            for app in os.listdir(os.path.join(cache, "thumbnails", "fail")):
                if os.path.isfile(os.path.join(cache, "thumbnails", "fail", app, name)):
                    found[path] = None
    return found


def tumbler_leftovers(cache, path):
    """The thumbnails of this file that tumbler left under its temporary names.

    Tumbler 4.18 saves to MD5-SECONDS.png and renames it; Thunar asks for a
    file several times at once, and two saves of one file in one second share
    that name, so that one rename can fail and the thumbnail stay behind,
    whole: the thumbnailer did its part and tumbler lost it."""
    stem = P.thumbnail_name(path)[:-len(".png")]
    return [os.path.join(cache, "thumbnails", flavour, name) for flavour in FLAVOURS
            if os.path.isdir(os.path.join(cache, "thumbnails", flavour))
            for name in os.listdir(os.path.join(cache, "thumbnails", flavour))
            if name.startswith(stem + "-") and name[len(stem) + 1:-len(".png")].isdigit()]


def prepare_thunar(home):
    """Thunar thumbnails only the icons in sight: a window that shows the whole folder."""
    channel = os.path.join(home, ".config", "xfce4", "xfconf", "xfce-perchannel-xml")
    os.makedirs(channel, exist_ok=True)
    with open(os.path.join(channel, "thunar.xml"), "w") as settings:
        settings.write('''<?xml version="1.0" encoding="UTF-8"?>
<channel name="thunar" version="1.0">
  <property name="last-window-width" type="int" value="1260"/>
  <property name="last-window-height" type="int" value="1000"/>
</channel>
''')


def run_host(host, folder, files, colours, root, opening=1):
    """One host on the folder; returns the problems seen, none when it passed."""
    cache = os.environ["XDG_CACHE_HOME"]
    if opening == 1:
        shutil.rmtree(os.path.join(cache, "thumbnails"), ignore_errors=True)
    log = os.path.join(root, host + ".log")
    process = subprocess.Popen(["dbus-run-session", "--", *HOSTS[host], folder], stdout=open(log, "w"),
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        deadline = time.monotonic() + WAIT_SECONDS
        found, last_new = {}, None
        while time.monotonic() < deadline and process.poll() is None:
            now = thumbnails(cache, files)
            if len(now) > len(found):
                found, last_new = now, time.monotonic()
            if len(found) == len(files) or (last_new is not None and time.monotonic() - last_new > QUIET_SECONDS):
                break
            time.sleep(0.2)
        # A thumbnail is written to a temporary name and renamed: once there it is whole.
        found = thumbnails(cache, files)
    finally:
        stop(process)
    if host == "thunar":
        # A whole thumbnail that tumbler left under its temporary name (the
        # cache is emptied before the first opening) is what our thumbnailer
        # made for this test and tumbler lost.
        for path in files:
            if path not in found and tumbler_leftovers(cache, path):
                found[path] = tumbler_leftovers(cache, path)[0]
                print(f"note: thunar: {os.path.basename(path)}: made, then lost by tumbler; "
                      f"checking the copy it left, {os.path.relpath(found[path], cache)}")
    if opening < THUNAR_OPENINGS and host == "thunar" and len(found) < len(files):
        # Thunar asks tumbler for a file several times at once, and tumbler
        # loses some of its own saves (see tumbler_leftovers): a user opening the
        # folder again gets the rest, and so does the test, a few times.
        print(f"note: thunar, opening {opening}: {len(files) - len(found)} thumbnails missing; opening the folder again")
        return run_host(host, folder, files, colours, root, opening + 1)
    problems = []
    if process.returncode not in (0, -signal.SIGTERM, -signal.SIGKILL) and len(found) < len(files):
        problems.append(f"{host} ended with status {process.returncode}")
    for path in files:
        name = os.path.basename(path)
        if path not in found:
            problems.append(f"{name}: no thumbnail")
        elif found[path] is None:
            problems.append(f"{name}: the host recorded a failed thumbnail")
        else:
            missing = P.missing_colours(found[path], colours[path])
            if missing:
                problems.append(f"{name}: {os.path.relpath(found[path], cache)} lacks the colours {missing}")
    if problems:
        problems.append("its log:\n" + open(log, errors="replace").read()[-4000:])
    return problems


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, examples, samples, fixtures = sys.argv[1:5]
    hosts = sys.argv[5:] or list(HOSTS)
    for tool in ("Xvfb", "dbus-run-session", "bwrap", "update-mime-database", *(HOSTS[h][0] for h in hosts)):
        if not shutil.which(tool):
            P.skip(f"{tool} is not installed (scripts/install-deps.sh test installs it)")
    if "thunar" in hosts and not os.path.exists("/usr/share/dbus-1/services/org.xfce.Tumbler.Thumbnailer1.service"):
        P.skip("tumbler is not installed (scripts/install-deps.sh test installs it)")
    root = P.enter_namespace()
    P.install(build_dir, root)
    home = P.private_home(root)
    prepare_thunar(home)
    folder = os.path.join(home, "Palettes")
    files = P.palette_folder(folder, {"example": examples, "samples": samples, "fixtures": fixtures})
    colours = {path: P.swatch_colours(path) for path in files}
    xvfb = start_display(root)
    status = 0
    try:
        for host in hosts:
            started = time.monotonic()
            problems = run_host(host, folder, files, colours, root)
            if problems:
                status = 1
                print(f"FAILED: {host}")
                print("\n".join("  " + problem for problem in problems))
            else:
                print(f"{host}: {len(files)} thumbnails with their colours in {time.monotonic() - started:.1f} s")
    finally:
        stop(xvfb)
    return status


if __name__ == "__main__":
    sys.exit(main())
