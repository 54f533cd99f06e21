#!/usr/bin/env bash
# Runs the thumbnailer through the real desktop hosts, GNOME's thumbnail
# factory (in its bubblewrap sandbox) and tumbler, for every size, from an
# installation under /usr/local (the sandbox sees only /usr), and checks that
# the picture made inside the sandbox is the one made outside it.
# Exit 77 (skipped) where the hosts cannot run.
set -euo pipefail
build_dir=$1 example=$2 hosts=$3
[[ -x "$hosts/gnome-thumb" && -x "$hosts/tumbler-thumb" ]] || { echo "SKIPPED: no desktop host tools at $hosts"; exit 77; }
for tool in bwrap tumblerd dbus-daemon; do
  command -v "$tool" >/dev/null || [[ -x /usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd ]] ||
    { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("GnomeDesktop", "4.0")' 2>/dev/null ||
  { echo "SKIPPED: GNOME desktop introspection data is not installed"; exit 77; }
[[ -w /usr/local ]] || { echo "SKIPPED: /usr/local is not writable (the sandbox sees only /usr)"; exit 77; }

prefix=$(mktemp -d /usr/local/lib/vantel-host-test.XXXXXX)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
chmod 755 "$prefix"
DESTDIR= cmake --install "$build_dir" --prefix "$prefix" >/dev/null
thumbnailer=$prefix/bin/vantel-thumbnailer
sed "s|^TryExec=.*|TryExec=$thumbnailer|; s|^Exec=vantel-thumbnailer|Exec=$thumbnailer|" \
    "$prefix/share/thumbnailers/vantel-palette.thumbnailer" >"$work/vantel-test.thumbnailer"
xml=$prefix/share/mime/packages/vantel-palette.xml
cp "$example" "$work/Warm Sunset.color-palette"
input=$work/Warm\ Sunset.color-palette

status=0
for size in 128 256 512 1024; do
  if out=$("$hosts/gnome-thumb" --size "$size" --thumbnailer "$work/vantel-test.thumbnailer" --mime-xml "$xml" \
           --timeout 20 "$input" 2>&1) && grep -q "RESULT: OK  ${size}x${size}" <<<"$out"; then
    echo "gnome $size: $(grep RESULT <<<"$out")"
  else
    echo "FAILED: gnome $size"; echo "$out"; status=1
  fi
done
for flavor in normal large x-large xx-large; do
  if out=$("$hosts/tumbler-thumb" --flavor "$flavor" --thumbnailer "$work/vantel-test.thumbnailer" --mime-xml "$xml" \
           --timeout 20 "$input" 2>&1) && grep -q "RESULT: OK" <<<"$out"; then
    echo "tumbler $flavor: $(grep RESULT <<<"$out")"
  else
    echo "FAILED: tumbler $flavor"; echo "$out"; status=1
  fi
done

# The same bytes inside GNOME's sandbox as outside, and nothing left in its /tmp.
"$hosts/in-gnome-sandbox" --input "$input" "$work/sandbox-tmp" "$thumbnailer" -s 256 \
    /tmp/gnome-desktop-file-to-thumbnail.color-palette /tmp/out.png
"$thumbnailer" -s 256 "$input" "$work/outside.png"
if cmp -s "$work/sandbox-tmp/out.png" "$work/outside.png"; then
  echo "sandbox picture: identical"
else
  echo "FAILED: the picture made in the sandbox differs"; status=1
fi
left=$(ls -A "$work/sandbox-tmp" | grep -v '^out\.png$' || true)
[[ -z "$left" ]] || { echo "FAILED: the thumbnailer left files in the sandbox's /tmp: $left"; status=1; }
exit $status
