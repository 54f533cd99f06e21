#!/usr/bin/env bash
# The real Dolphin, under Xvfb with a private home, opened on a folder of one
# file of every palette format: each file must get a thumbnail in KIO's
# cache (the home's ~/.cache/thumbnails) from our KIO plugin, with the
# palette's colours, and the same pixels as the thumbnailer draws at that
# size. The plugin, MIME types and private libraries come from PREFIX (for
# example /usr after installing the packages), or else from an installation
# of the build into a temporary prefix, named through QT_PLUGIN_PATH and
# XDG_DATA_DIRS as a prefix other than Qt's needs. Exit 77 (skipped) where
# Dolphin cannot run.
#   dolphin_thumbnails.sh BUILD_DIR SAMPLES_DIR FIXTURES_DIR EXAMPLE [PREFIX]
set -euo pipefail
build_dir=$1 samples=$2 fixtures=$3 example=$4 prefix=${5:-}
skip() { echo "SKIPPED: $1"; exit 77; }
[[ ${VANTEL_SYSTEM_TESTS:-} == 1 ]] || skip "starts the real Dolphin; VANTEL_SYSTEM_TESTS=1 runs it (./test.sh does)"
for tool in dolphin Xvfb dbus-run-session update-mime-database; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
triplet=$(gcc -print-multiarch)
worker=$(ls /usr/lib/"$triplet"/qt5/plugins/kf5/kio/thumbnail.so /usr/lib/"$triplet"/qt6/plugins/kf6/kio/thumbnail.so \
         2>/dev/null | head -n 1 || true)
[[ -n $worker ]] || skip "KIO's thumbnail worker is not installed (kio-extras)"
/usr/bin/python3 -c 'import gi; gi.require_version("GdkPixbuf", "2.0")' 2>/dev/null || skip "no GdkPixbuf for Python"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -z $prefix ]]; then
  prefix=$work/prefix
  DESTDIR= cmake --install "$build_dir" --prefix "$prefix" >/dev/null
fi
plugin=$(ls "$prefix"/lib/"$triplet"/qt[56]/plugins/kf[56]/thumbcreator/vantelthumbnail.so 2>/dev/null | head -n 1 || true)
[[ -n $plugin ]] || { echo "FAILED: no KIO plugin under $prefix"; exit 1; }
thumbnailer=$prefix/bin/vantel-thumbnailer

# The private home: nothing configured, so Dolphin asks KIO's default plugins.
home=$work/home
mkdir -p "$home"/{cache,config,data,runtime} "$work/mime/packages"
chmod 700 "$home/runtime"
cp "$prefix/share/mime/packages/vantel-palette.xml" "$work/mime/packages/"
XDG_DATA_DIRS=$work:/usr/share update-mime-database "$work/mime"
export HOME=$home XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export XDG_RUNTIME_DIR=$home/runtime XDG_DATA_DIRS=$work:/usr/share
# Qt's own plugin folder is searched anyway; a prefix other than Qt's is not.
export QT_PLUGIN_PATH=${plugin%/kf[56]/thumbcreator/vantelthumbnail.so}
export QT_QPA_PLATFORM=xcb KDE_FORK_SLAVES=1
unset WAYLAND_DISPLAY SESSION_MANAGER

formats=(
  "$example"
  "$fixtures/ase/sampler_rgb-gray_group.ase"
  "$fixtures/clr/ts_apple-ios_calibrated-rgb.clr"
  "$samples/gpl/gimp-data_Tango.gpl"
  "$samples/aco/open-color-1.6.3_v1v2.aco"
  "$samples/act/synthetic_table_772_count40_transparent5.act"
  "$samples/soc/libreoffice_standard.soc"
  "$samples/kpl/catppuccin-v0.1.3_krita-written.kpl"
  "$samples/swatches/catppuccin-latte_script-written.swatches"
)
folder=$work/Palettes
mkdir -p "$folder"
for source in "${formats[@]}"; do
  [[ -f $source ]] || { echo "FAILED: $source is absent"; exit 1; }
  # A name with a space, as users have them.
  cp "$source" "$folder/My $(basename "$source")"
done
expected=${#formats[@]}

display=
for n in $(seq 90 120); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  display=:$n
  break
done
[[ -n $display ]] || skip "no free X display number"
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY=$display

# Dolphin in its own D-Bus session; it ends when every file has a cached
# thumbnail or after the wait.
cache=$XDG_CACHE_HOME/thumbnails
dbus-run-session -- bash -c '
  dolphin --new-window "$1" >"$2/dolphin.log" 2>&1 &
  pid=$!
  for _ in $(seq 120); do
    count=$(find "$3" -name "*.png" 2>/dev/null | wc -l)
    ((count >= $4)) && break
    sleep 0.5
  done
  sleep 1
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
' dolphin-test "$folder" "$work" "$cache" "$expected" || true

# Each cached thumbnail: the file it is of (KIO's Thumb::URI), its size, and
# the thumbnailer's picture of that file at that size to compare with.
status=0
/usr/bin/python3 - "$cache" "$folder" "$thumbnailer" "$prefix/bin/vantel" "$work" <<'EOF' || status=1
import os, subprocess, sys, urllib.parse
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf

cache, folder, thumbnailer, vantel, work = sys.argv[1:]

def pixels(pixbuf):
    data, stride, n = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
    return [[tuple(data[y * stride + x * n:y * stride + x * n + 3]) + ((data[y * stride + x * n + 3],) if n == 4 else (255,))
             for x in range(pixbuf.get_width())] for y in range(pixbuf.get_height())]

# The first twelve swatch colours over the window background, as the
# thumbnail shows them.
def swatches(path):
    out = subprocess.run([vantel, "colors", path, "--format", "hex-alpha"], capture_output=True, text=True, check=True)
    colours = []
    for hex_ in out.stdout.split()[:12]:
        a = int(hex_[7:9], 16)
        c = tuple((int(hex_[i:i + 2], 16) * a + 0xEC * (255 - a) + 127) // 255 for i in (1, 3, 5))
        if c not in colours:
            colours.append(c)
    return colours

found = {}
for root, _, names in os.walk(cache):
    for name in names:
        if name.endswith(".png"):
            pixbuf = GdkPixbuf.Pixbuf.new_from_file(os.path.join(root, name))
            uri = pixbuf.get_option("tEXt::Thumb::URI")
            if uri and uri.startswith("file://"):
                found[urllib.parse.unquote(uri[len("file://"):])] = (os.path.join(root, name), pixbuf)

failed = False
for name in sorted(os.listdir(folder)):
    path = os.path.realpath(os.path.join(folder, name))
    if path not in found:
        print(f"FAILED: dolphin: no thumbnail of {name} in {cache}")
        failed = True
        continue
    thumb_path, pixbuf = found[path]
    size = max(pixbuf.get_width(), pixbuf.get_height())
    reference = os.path.join(work, "reference.png")
    subprocess.run([thumbnailer, "-s", str(size), path, reference], check=True)
    ref = GdkPixbuf.Pixbuf.new_from_file(reference)
    a, b = pixels(pixbuf), pixels(ref)
    if (pixbuf.get_width(), pixbuf.get_height()) != (ref.get_width(), ref.get_height()):
        print(f"FAILED: dolphin: {name}: {pixbuf.get_width()}x{pixbuf.get_height()}, the thumbnailer's "
              f"{ref.get_width()}x{ref.get_height()}")
        failed = True
        continue
    difference = max(abs(p - q) for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) for p, q in zip(pa, pb))
    colours = swatches(path)
    counts = [sum(1 for row in a for p in row if all(abs(p[i] - c[i]) <= 2 for i in range(3))) for c in colours]
    # Premultiplied pixels made straight on two paths may round apart.
    if difference > 1:
        print(f"FAILED: dolphin: {name}: differs from the thumbnailer's picture by up to {difference}")
        failed = True
    elif not colours or min(counts) < 20:
        print(f"FAILED: dolphin: {name}: swatch colours {colours} shown by {counts} pixels")
        failed = True
    else:
        print(f"dolphin: {name}: {os.path.relpath(thumb_path, cache)}, {size} px, {len(colours)} swatch colours")
sys.exit(1 if failed else 0)
EOF
if ((status != 0)); then
  echo "--- Dolphin's output:"; tail -n 40 "$work/dolphin.log" || true
fi
exit $status
