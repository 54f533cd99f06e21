#!/usr/bin/env bash
# Installs into a staging prefix and checks the desktop integration there:
# every sample of every palette format resolves to its MIME type, by name and,
# for the formats with a signature, by content alone; Aseprite's sprites keep
# their own type where a database declares it beside ours; the thumbnailer and
# viewer entries list exactly the installed types and name installed
# executables.
#   installed_desktop_files.sh BUILD_DIR EXAMPLE [SAMPLES_DIR] [FIXTURES_DIR]
set -euo pipefail
build_dir=$1 example=$2 samples=${3:-} fixtures=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in update-mime-database gio desktop-file-validate xdg-mime; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR= cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
share=$work/prefix/share
XDG_DATA_DIRS="$share:/usr/share" update-mime-database "$share/mime"
# A database of a newer system that declares Aseprite's sprites, which claim *.ase too.
mkdir -p "$work/sprites/mime/packages"
cp "$here/aseprite-sprite.xml" "$work/sprites/mime/packages/"
XDG_DATA_DIRS="$work/sprites" update-mime-database "$work/sprites/mime"

declare -A expected=(
  [color-palette]=application/vnd.vantel.palette+json
  [gpl]=application/x-gimp-palette
  [ase]=application/x-adobe-swatch-exchange
  [aco]=application/x-adobe-color-swatches
  [act]=application/x-adobe-color-table
  [soc]=application/x-libreoffice-color-table
  [kpl]=application/x-krita-palette
  [swatches]=application/x-procreate-swatches
  [clr]=application/x-apple-color-list
)

status=0
fail() { echo "FAILED: $*"; status=1; }

# The content type GIO gives FILE, with our installation and DATA_DIRS before the system's.
content_type() {
  XDG_DATA_HOME="$work/nohome" XDG_DATA_DIRS="${2:-$share}:/usr/share" \
    gio info -a standard::content-type "$1" | awk '/standard::content-type/ { print $2 }'
}

# The real samples of a format, from both sample folders; "not-*" files only share the extension.
samples_of() {
  local ext=$1 dir
  if [[ $ext == color-palette ]]; then echo "$example"; return; fi
  for dir in "$fixtures" "$samples"; do
    [[ -n $dir && -d $dir/$ext ]] || continue
    find "$dir/$ext" -maxdepth 1 -type f -name "*.$ext" ! -name 'not-*' | sort
  done
}

for ext in color-palette gpl ase aco act soc kpl swatches clr; do
  mapfile -t files < <(samples_of "$ext")
  if ((${#files[@]} == 0)); then
    echo "SKIPPED: .$ext: no samples (looked in ${fixtures:-no fixtures} and ${samples:-no samples})"
    continue
  fi
  wrong=0
  for file in "${files[@]}"; do
    type=$(content_type "$file")
    [[ $type == "${expected[$ext]}" ]] || { fail "$file: $type, not ${expected[$ext]}"; wrong=1; }
  done
  # xdg-mime asks GIO on GNOME, as a file manager there would.
  type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/nohome" XDG_DATA_DIRS="$share:/usr/share" \
         xdg-mime query filetype "${files[0]}")
  [[ $type == "${expected[$ext]}" ]] || { fail "xdg-mime: ${files[0]}: $type"; wrong=1; }
  ((wrong)) || echo ".$ext: ${expected[$ext]}, ${#files[@]} sample(s)"
done

# By content alone: a copy without an extension, for each signature.
by_content() {
  local want=$1 source=$2 prefix=${3:-}
  [[ -f $source ]] || { echo "SKIPPED: $source is absent"; return; }
  local copy=$work/by-content/$(basename "$source" | tr . _)
  mkdir -p "$work/by-content"
  { printf "$prefix"; cat "$source"; } >"$copy"
  local type
  type=$(content_type "$copy")
  if [[ $type == "$want" ]]; then echo "by content: $(basename "$source")${prefix:+ (after $prefix)}: $type"
  else fail "by content: $(basename "$source"): $type, not $want"; fi
}
by_content application/x-adobe-swatch-exchange "$fixtures/ase/sampler_rgb-gray_group.ase"
by_content application/x-apple-color-list "$fixtures/clr/ts_apple-ios_calibrated-rgb.clr"
by_content application/x-apple-color-list "$fixtures/clr/keyed_swiftgen_rgb-srgb-white-alpha.clr"
by_content application/x-gimp-palette "$samples/gpl/gimp-data_Tango.gpl"
by_content application/x-gimp-palette "$samples/gpl/gimp-data_Tango.gpl" '\xef\xbb\xbf'

# Formats whose extension others share go by their content: each sample
# gets its type, under its own name and without an extension, and files of
# the extension's owners keep theirs.
shared_extension_samples=(
  "application/x-jasc-palette $samples/pal/pico-8_jasc_crlf.pal"
  "application/x-jasc-palette $samples/pal/db16_jasc_lf.pal"
  "application/x-riff-palette $samples/pal/sweetie-16_riff.pal"
  "application/x-adobe-color-book $samples/acb/synthetic_rgb-book.acb"
  "application/x-adobe-color-book $samples/acb/synthetic_lab-book_spot.acb"
  "application/x-scribus-swatches $samples/scribus/scribus-data_Tango.xml"
  "application/x-scribus-swatches $samples/scribus/scribus-data_Shades_of_K.xml"
  "application/x-swatchbooker $samples/sbz/scribus-data_Wikipedia_RAL_Classic.sbz"
  "application/x-swatchbooker $samples/sbz/synthetic_models-groups.sbz"
  "application/x-paint-net-palette $samples/txt/pico-8_paintnet.txt"
)
for row in "${shared_extension_samples[@]}"; do
  read -r want source <<<"$row"
  [[ -f $source ]] || { echo "SKIPPED: $source is absent"; continue; }
  type=$(content_type "$source")
  if [[ $type == "$want" ]]; then echo "$(basename "$source"): $type"
  else fail "$source: $type, not $want"; fi
  [[ $want == application/x-swatchbooker ]] || by_content "$want" "$source"
done
owners=$work/owners
mkdir -p "$owners"
printf '<?xml version="1.0"?>\n<project><COLOR NAME="a" RGB="#000000"/></project>\n' >"$owners/plain.xml"
printf 'Colours:\nFF000000\n' >"$owners/notes.txt"
printf 'JASC-PAL in a note\n' >"$owners/note.txt"
printf ':020000040000FA\n:00000001FF\n' >"$owners/firmware.hex"
printf ':root { --a: #ffffff; }\n' >"$owners/style.css"
printf 'Not a palette\n' >"$owners/other.pal"
for file in "$owners"/*; do
  type=$(content_type "$file")
  baseline=$(content_type "$file" "$work/nothing")
  if [[ $type == "$baseline" ]]; then echo "$(basename "$file") stays $type"
  else fail "$(basename "$file"): $type with our types, $baseline without"; fi
done
# XML that another type knows by its content now goes by that content too.
printf '<svg xmlns="http://www.w3.org/2000/svg"/>\n' >"$work/drawing.xml"
type=$(content_type "$work/drawing.xml")
[[ $type == image/svg+xml ]] || fail "an SVG drawing named .xml is $type"
[[ -f $samples/hex/pico-8_lospec.hex ]] && {
  type=$(content_type "$samples/hex/pico-8_lospec.hex")
  [[ $type != application/x-* ]] || fail "a lospec .hex is claimed as $type"
}

# With Aseprite's type beside ours, each .ase goes by its content.
sprite=$fixtures/ase/not-ase_aseprite-sprite.ase
if [[ -f $sprite ]]; then
  type=$(content_type "$sprite" "$share:$work/sprites")
  [[ $type == image/x-aseprite ]] || fail "$sprite: $type beside the sprite type, not image/x-aseprite"
  mapfile -t files < <(samples_of ase)
  for file in "${files[@]}"; do
    type=$(content_type "$file" "$share:$work/sprites")
    [[ $type == application/x-adobe-swatch-exchange ]] || fail "$file: $type beside the sprite type"
  done
  echo "beside the sprite type: the sprite is image/x-aseprite, ${#files[@]} swatch files stay ours"
else
  echo "SKIPPED: no Aseprite sprite at $sprite"
fi

# Both entries list exactly the installed types: GNOME matches no sub-classes.
installed=$(grep -o '<mime-type type="[^"]*"' "$share/mime/packages/vantel-palette.xml" | cut -d'"' -f2 | sort)
listed() { sed -n 's/^MimeType=//p' "$1" | tr ';' '\n' | sed '/^$/d' | sort; }
entry=$share/thumbnailers/vantel-palette.thumbnailer
[[ "$(listed "$entry")" == "$installed" ]] || fail "$entry lists $(listed "$entry" | tr '\n' ' '), not $installed"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
try_exec=$(sed -n 's/^TryExec=//p' "$entry")
for name in "$exec_name" "$try_exec"; do
  [[ -x "$work/prefix/bin/$name" ]] || fail "$entry names $name, which is not installed"
done
grep -qx 'Exec=vantel-thumbnailer -s %s %u %o' "$entry" || fail "unexpected Exec line in $entry"

desktop=$share/applications/vantel-quicklook.desktop
if [[ -f "$desktop" ]]; then
  desktop-file-validate "$desktop" || fail "$desktop is not valid"
  # The window's class (the viewer's program name) names the entry, as Wayland's application id does.
  [[ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" == "$(basename "$desktop" .desktop)" ]] ||
    fail "$desktop: StartupWMClass is not the entry's name"
  [[ "$(listed "$desktop")" == "$installed" ]] || fail "$desktop lists $(listed "$desktop" | tr '\n' ' ')"
  [[ -x "$work/prefix/bin/$(sed -n 's/^TryExec=//p' "$desktop")" ]] || fail "the viewer is not installed"
  # "Open With" offers the viewer for each type (GIO drops entries whose TryExec is not on the PATH).
  for type in $installed; do
    PATH="$work/prefix/bin:$PATH" XDG_DATA_HOME="$work/nohome" XDG_CONFIG_HOME="$work/noconfig" \
      XDG_DATA_DIRS="$share:/usr/share" gio mime "$type" | sed -n '/^Recommended applications:/,$p' |
      grep -q 'vantel-quicklook\.desktop' || fail "gio mime $type does not recommend the viewer"
  done
fi
[[ -f "$share/vantel/examples/warm-sunset.color-palette" ]] || fail "examples are not installed"
((status == 0)) && echo "desktop files test passed"
exit $status
