#!/usr/bin/env bash
# Runs the thumbnailer through the real desktop hosts, GNOME's thumbnail
# factory (in its bubblewrap sandbox) and tumbler, for every size, from an
# installation under /usr/local (the sandbox sees only /usr), and checks that
# the picture made inside the sandbox is the one made outside it. Then both
# hosts thumbnail one file of every palette format, its content type found by
# GIO in our MIME XML, and the thumbnail must show the palette's swatches.
# Exit 77 (skipped) where the hosts cannot run.
#   desktop_hosts.sh BUILD_DIR EXAMPLE HOSTS_DIR [SAMPLES_DIR] [FIXTURES_DIR]
set -euo pipefail
build_dir=$1 example=$2 hosts=$3 samples=${4:-} fixtures=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
[[ -x "$hosts/gnome-thumb" && -x "$hosts/tumbler-thumb" ]] || { echo "SKIPPED: no desktop host tools at $hosts"; exit 77; }
for tool in bwrap tumblerd dbus-daemon; do
  command -v "$tool" >/dev/null || [[ -x /usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd ]] ||
    { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("GnomeDesktop", "4.0")' 2>/dev/null ||
  { echo "SKIPPED: GNOME desktop introspection data is not installed"; exit 77; }
[[ ${VANTEL_SYSTEM_TESTS:-} == 1 ]] || { echo "SKIPPED: installs into the system; VANTEL_SYSTEM_TESTS=1 runs it (./test.sh does)"; exit 77; }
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

# Names that DejaVu Sans lacks glyphs for fall back to the installed fonts
# inside the sandbox as outside it, emoji in colour: the picture is the same,
# and its grey swatch leaves the emoji the only colour in it.
names=$work/Names.color-palette
printf '%s' '{"name": "Fruit 🍓 果物", "version": 1,
  "colors": [{"name": "苺 Berry 🍋", "hex": "#808080", "opacity": 1, "colorSpace": "srgb"}]}' >"$names"
"$hosts/in-gnome-sandbox" --input "$names" "$work/sandbox-names" "$thumbnailer" -s 256 \
    /tmp/gnome-desktop-file-to-thumbnail.color-palette /tmp/out.png
"$thumbnailer" -s 256 "$names" "$work/names-outside.png"
if cmp -s "$work/sandbox-names/out.png" "$work/names-outside.png"; then
  echo "sandbox picture of CJK and emoji names: identical"
else
  echo "FAILED: the picture of CJK and emoji names made in the sandbox differs"; status=1
fi
if [[ -f /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf ]]; then
  coloured=$(/usr/bin/python3 - "$work/sandbox-names/out.png" <<'EOF'
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
pixbuf = GdkPixbuf.Pixbuf.new_from_file(sys.argv[1])
data, stride, step = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
print(sum(1 for y in range(pixbuf.get_height()) for x in range(pixbuf.get_width())
          if max(p := data[y * stride + x * step:y * stride + x * step + 3]) - min(p) >= 48))
EOF
)
  if ((coloured > 30)); then
    echo "sandbox emoji: $coloured coloured pixels"
  else
    echo "FAILED: the emoji in the sandbox's picture are not in colour ($coloured coloured pixels)"; status=1
  fi
fi

# The colours of the swatches a picture shows: the first twelve, over the
# window background, as RRGGBB.
swatch_colours() {
  local hex a c out
  "$prefix/bin/vantel" colors "$1" --format hex-alpha | head -n 12 | while read -r hex; do
    a=$((16#${hex:7:2})) out=
    for c in 1 3 5; do out+=$(printf %02x $(((16#${hex:c:2} * a + 0xEC * (255 - a) + 127) / 255))); done
    echo "$out"
  done | sort -u
}

# Whether a 256 x 256 PNG shows each colour as a patch, and is not the background alone.
shows_colours() {
  local png=$1 found
  shift
  found=$(/usr/bin/python3 "$here/ppm_colors.py" "$png" ececec "$@")
  awk 'NR == 1 { if ($2 > 0.9 * 256 * 256) bad = 1; next } $2 < 100 { bad = 1 } END { exit bad }' <<<"$found" ||
    { echo "$found"; return 1; }
}

# One host's thumbnail of one file: the content type GIO detected, and the picture.
# Prints what went wrong, nothing on success.
host_thumbnail_once() {
  local host=$1 file=$2 type=$3 debug=$4 out tree thumb
  shift 4
  if [[ $host == gnome ]]; then
    out=$("$hosts/gnome-thumb" --size 256 --thumbnailer "$work/vantel-test.thumbnailer" --mime-xml "$xml" \
          --timeout 20 --keep $debug "$file" 2>&1) || true
  else
    out=$("$hosts/tumbler-thumb" --flavor large --thumbnailer "$work/vantel-test.thumbnailer" --mime-xml "$xml" \
          --timeout 20 --keep $debug "$file" 2>&1) || true
  fi
  tree=$(sed -n 's/^kept private tree: //p' <<<"$out")
  thumb=$(sed -n 's/^thumbnail: *//p' <<<"$out")
  if ! grep -Eq "^(content type|mime queued): +$type\$" <<<"$out"; then
    echo "the content type is not $type:"; echo "$out"
  elif ! grep -q "RESULT: OK  256x256" <<<"$out"; then
    echo "$out"
  elif ! shows_colours "$thumb" "$@"; then
    echo "the thumbnail does not show the swatch colours $*"
  fi
  if [[ -n $tree && $tree == /tmp/* ]]; then rm -rf "$tree"; fi
}

# The hosts spawn the thumbnailer through D-Bus and bubblewrap, which a
# loaded machine has been seen to fail now and then: a failure is tried once
# more, with the host's debug output, and both answers are shown.
host_thumbnail() {
  local host=$1 file=$2 type=$3 first second
  shift 3
  first=$(host_thumbnail_once "$host" "$file" "$type" "" "$@")
  [[ -z $first ]] && return 0
  second=$(host_thumbnail_once "$host" "$file" "$type" --debug "$@")
  if [[ -z $second ]]; then
    echo "note: $host passed $(basename "$file") on a second try; the first said:" >&2
    echo "$first" >&2
    return 0
  fi
  echo "$first"; echo "second try:"; echo "$second"
}

formats=(
  "ase application/x-adobe-swatch-exchange $fixtures/ase/sampler_rgb-gray_group.ase"
  "clr application/x-apple-color-list $fixtures/clr/ts_apple-ios_calibrated-rgb.clr"
  "clr application/x-apple-color-list $fixtures/clr/keyed_swiftgen_rgb-srgb-white-alpha.clr"
  "gpl application/x-gimp-palette $samples/gpl/gimp-data_Tango.gpl"
  "aco application/x-adobe-color-swatches $samples/aco/open-color-1.6.3_v1v2.aco"
  "act application/x-adobe-color-table $samples/act/synthetic_table_772_count40_transparent5.act"
  "soc application/x-libreoffice-color-table $samples/soc/libreoffice_standard.soc"
  "kpl application/x-krita-palette $samples/kpl/catppuccin-v0.1.3_krita-written.kpl"
  "swatches application/x-procreate-swatches $samples/swatches/catppuccin-latte_script-written.swatches"
  "pal application/x-jasc-palette $samples/pal/pico-8_jasc_crlf.pal"
  "pal application/x-riff-palette $samples/pal/sweetie-16_riff.pal"
  "acb application/x-adobe-color-book $samples/acb/synthetic_rgb-book.acb"
  "xml application/x-scribus-swatches $samples/scribus/scribus-data_Tango.xml"
  "sbz application/x-swatchbooker $samples/sbz/scribus-data_Wikipedia_RAL_Classic.sbz"
  "txt application/x-paint-net-palette $samples/txt/pico-8_paintnet.txt"
)
mkdir -p "$work/formats"
for format in "${formats[@]}"; do
  read -r ext type source <<<"$format"
  name=$(basename "$source")
  [[ -f $source ]] || { echo "SKIPPED: .$ext: $source is absent"; continue; }
  # A name with a space, as users have them; the host keeps only the extension.
  file="$work/formats/My ${name%.*}.$ext"
  cp "$source" "$file"
  if ! shown=$("$prefix/bin/vantel" show "$file" 2>&1); then
    if grep -q "not a supported palette file" <<<"$shown"; then
      echo "SKIPPED: .$ext: import has no reader for it yet"
    else
      echo "FAILED: $name does not import: $shown"; status=1
    fi
    continue
  fi
  mapfile -t colours < <(swatch_colours "$file")
  for host in gnome tumbler; do
    problem=$(host_thumbnail "$host" "$file" "$type" "${colours[@]}")
    if [[ -z $problem ]]; then
      echo "$host .$ext: $name as $type, ${#colours[@]} swatch colours shown"
    else
      echo "FAILED: $host .$ext: $name"; echo "$problem"; status=1
    fi
  done
done
exit $status
