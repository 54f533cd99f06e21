#!/usr/bin/env bash
# Installs into a staging prefix and checks the desktop integration there:
# the MIME type resolves for a .color-palette file, the thumbnailer entry
# names an installed executable, the viewer entry is valid.
set -euo pipefail
build_dir=$1 example=$2
for tool in update-mime-database gio desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR= cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
share=$work/prefix/share
XDG_DATA_DIRS="$share:/usr/share" update-mime-database "$share/mime"

cp "$example" "$work/Any Name.color-palette"
type=$(XDG_DATA_HOME="$work/nohome" XDG_DATA_DIRS="$share:/usr/share" \
       gio info -a standard::content-type "$work/Any Name.color-palette" | awk '/standard::content-type/ { print $2 }')
echo "content type: $type"
[[ "$type" == "application/vnd.vantel.palette+json" ]] || { echo "FAILED: wrong content type"; exit 1; }

entry=$share/thumbnailers/vantel-palette.thumbnailer
grep -qx 'MimeType=application/vnd.vantel.palette+json;' "$entry" || { echo "FAILED: $entry lists no type"; exit 1; }
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
try_exec=$(sed -n 's/^TryExec=//p' "$entry")
for name in "$exec_name" "$try_exec"; do
  [[ -x "$work/prefix/bin/$name" ]] || { echo "FAILED: $entry names $name, which is not installed"; exit 1; }
done
grep -qx 'Exec=vantel-thumbnailer -s %s %u %o' "$entry" || { echo "FAILED: unexpected Exec line"; exit 1; }

desktop=$share/applications/vantel-quicklook.desktop
if [[ -f "$desktop" ]]; then
  desktop-file-validate "$desktop"
  [[ -x "$work/prefix/bin/$(sed -n 's/^TryExec=//p' "$desktop")" ]] || { echo "FAILED: the viewer is not installed"; exit 1; }
fi
[[ -f "$share/vantel/examples/warm-sunset.color-palette" ]] || { echo "FAILED: examples are not installed"; exit 1; }
echo "desktop files test passed"
