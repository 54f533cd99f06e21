#!/usr/bin/env bash
# Builds the Debian packages from the build tree, checks them with lintian,
# installs them with apt-get as a user would, makes a thumbnail through
# GNOME's thumbnail factory with the installed files (and, with vantel-kde,
# through Dolphin), runs the installed command line and manual, then purges
# the packages and checks that nothing of them is left. Exit 77 (skipped) where it cannot run.
set -euo pipefail
[[ ${VANTEL_SYSTEM_TESTS:-} == 1 ]] || { echo "SKIPPED: installs into the system; VANTEL_SYSTEM_TESTS=1 runs it (./test.sh does)"; exit 77; }
build_dir=$1 example=$2 hosts=$3 samples=${4:-} fixtures=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $1"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
for tool in cpack dpkg-shlibdeps lintian apt-get man; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
[[ -x "$hosts/gnome-thumb" ]] || skip "no desktop host tools at $hosts"
if dpkg-query -W -f='${Status}' vantel 2>/dev/null | grep -q 'ok installed'; then
  skip "a vantel package is already installed; this test would remove it"
fi

work=$(mktemp -d)
cleanup() {
  apt-get -o DPkg::Lock::Timeout=300 purge -y -qq vantel-kde vantel libvantel-dev >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" >/dev/null)
debs=("$work"/vantel_*.deb "$work"/libvantel-dev_*.deb)
packages=(vantel libvantel-dev)
# The KIO plugin's package, where the build made the plugin.
kde_debs=("$work"/vantel-kde_*.deb)
if [[ -f ${kde_debs[0]} ]]; then debs+=("${kde_debs[0]}"); packages+=(vantel-kde); fi
status=0
if lintian --fail-on error "${debs[@]}"; then echo "lintian: no errors"; else echo "FAILED: lintian"; status=1; fi

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${debs[@]}" >/dev/null
files=$(dpkg -L "${packages[@]}" | sort -u)
# The plugin is where KIO's thumbnail worker looks: Qt's own plugin folder.
if [[ " ${packages[*]} " == *" vantel-kde "* ]]; then
  if grep -qx "/usr/lib/$(gcc -print-multiarch)/qt5/plugins/kf5/thumbcreator/vantelthumbnail.so" <<<"$files" ||
     grep -qx "/usr/lib/$(gcc -print-multiarch)/qt6/plugins/kf6/thumbcreator/vantelthumbnail.so" <<<"$files"; then
    echo "vantel-kde: the plugin is in Qt's plugin folder"
  else
    echo "FAILED: vantel-kde holds no plugin in Qt's plugin folder"; status=1
  fi
  if dpkg-deb -f "${debs[0]}" Depends | grep -qi 'qt\|kf5\|kf6'; then
    echo "FAILED: the vantel package depends on Qt or KDE"; status=1
  fi
  # The installed plugin through the real Dolphin, every format.
  if [[ -n $samples && -n $fixtures ]] && command -v dolphin >/dev/null; then
    "$here/../kde/dolphin_thumbnails.sh" "$build_dir" "$samples" "$fixtures" "$example" /usr ||
      { rc=$?; ((rc == 77)) || status=1; }
  fi
fi

# The installed thumbnailer through GNOME's factory, with the installed
# entry and MIME type, the content type found by GIO.
cp "$example" "$work/Example.color-palette"
if out=$("$hosts/gnome-thumb" --size 256 --thumbnailer /usr/share/thumbnailers/vantel-palette.thumbnailer \
         --mime-xml /usr/share/mime/packages/vantel-palette.xml --timeout 20 "$work/Example.color-palette" 2>&1) &&
   grep -q 'RESULT: OK' <<<"$out"; then
  echo "gnome: $(grep RESULT <<<"$out")"
else
  echo "FAILED: gnome thumbnail from the package"; echo "$out"; status=1
fi
# dpkg's trigger refreshed the system MIME database.
grep -q 'application/vnd.vantel.palette+json' /usr/share/mime/types ||
  { echo "FAILED: the MIME database does not know the palette type"; status=1; }

if /usr/bin/vantel show "$work/Example.color-palette" | grep -q 'Warm Sunset'; then
  echo "vantel show: ok"
else
  echo "FAILED: the installed vantel show"; status=1
fi
# The installed viewer finds its window library through its run path (only
# the library can say that there is no display), and --output draws without it.
if out=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/vantel-quicklook "$work/Example.color-palette" 2>&1) ||
   ! grep -q 'no display' <<<"$out"; then
  echo "FAILED: the installed viewer without a display: $out"; status=1
else
  echo "vantel-quicklook: finds its window library"
fi
if /usr/bin/vantel-quicklook --output "$work/preview.png" "$work/Example.color-palette" >/dev/null &&
   [[ -s "$work/preview.png" ]]; then
  echo "vantel-quicklook --output: ok"
else
  echo "FAILED: the installed vantel-quicklook --output"; status=1
fi
# A program built on the development package alone draws names that need
# Pango: its drawing layer finds the text layout library the package holds.
cat >"$work/names.cpp" <<'PROGRAM'
#include <vantel/core/model/palette.hpp>
#include <vantel/core/render/palette_preview_renderer.hpp>
int main() {
  const vantel::Palette palette("\u685C\u8272", {vantel::PaletteColor("\u7D05\u6885 and a name that wraps", "#FF5733")});
  return vantel::PalettePreviewRenderer::render(palette, {256, 256}).pixelWidth() == 256 ? 0 : 1;
}
PROGRAM
# shellcheck disable=SC2046
if c++ -std=c++20 "$work/names.cpp" -o "$work/names" $(pkg-config --cflags --libs vantel-render) &&
   out=$("$work/names" 2>&1); then
  echo "a program on libvantel-dev: draws names that need Pango"
else
  echo "FAILED: a program on libvantel-dev cannot draw names that need Pango: ${out:-}"; status=1
fi
if man vantel 2>/dev/null | grep -q 'vantel'; then
  echo "man vantel: ok"
else
  echo "FAILED: man vantel shows no manual page"; status=1
fi
for program in vantel-thumbnailer vantel-quicklook; do
  man -w "$program" >/dev/null 2>&1 || { echo "FAILED: no manual page for $program"; status=1; }
done

apt-get -o DPkg::Lock::Timeout=300 purge -y -qq "${packages[@]}" >/dev/null
left=$(while read -r f; do [[ -f "$f" || -L "$f" ]] && echo "$f"; done <<<"$files" || true)
[[ -z "$left" ]] || { echo "FAILED: left after purge:"; echo "$left"; status=1; }
grep -q 'application/vnd.vantel.palette+json' /usr/share/mime/types &&
  { echo "FAILED: the MIME database still knows the palette type after purge"; status=1; }
[[ $status -eq 0 ]] && echo "purge: nothing left"
exit $status
