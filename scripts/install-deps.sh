#!/usr/bin/env bash
# Installs the Debian packages that are missing, so a second run costs one
# dpkg query. `install-deps.sh build` installs what building and showing a
# palette need; `install-deps.sh test` (the default) adds the test tooling.
set -euo pipefail
mode=${1:-test}

build_packages=(
  cmake ninja-build g++ pkg-config
  libicu-dev libsimdjson-dev uuid-dev
  libcairo2-dev libpango1.0-dev libharfbuzz-dev libfreetype-dev liblcms2-dev libpng-dev libminizip-dev libxml2-dev
  libgtk-4-dev libcli11-dev
  fonts-dejavu-core fonts-noto-color-emoji shared-mime-info
  # cpack's Debian package: dpkg-shlibdeps reads the run-time dependencies
  dpkg-dev
)
test_packages=(
  git libgtest-dev libgmock-dev libbenchmark-dev
  fonts-droid-fallback locales
  clang clang-format libclang-rt-14-dev
  # the desktop tests: a display, screenshots, and the real thumbnail hosts
  xvfb imagemagick xdotool xclip x11-utils libglib2.0-bin desktop-file-utils xdg-utils
  python3-gi gir1.2-gnomedesktop-4.0 gir1.2-gdkpixbuf-2.0 bubblewrap tumbler dbus libgdk-pixbuf2.0-bin time
  # bench/thumbnailer_speed.py's floors (xmllint, unzip) and its private fonts (fc-cache)
  libxml2-utils unzip fontconfig
  # the file managers that show the thumbnails, opened on a folder by the host test
  nautilus nemo caja thunar pcmanfm-qt
  # the Debian package: checked, installed and read
  lintian man-db
  # the export checks: real parsers in node (installed from the npm registry by the test) and Python
  nodejs python3
  # the Android export compiled as an app would: resources through aapt into R.java, then javac
  aapt default-jdk-headless
  # the command line's completion, loaded in each shell
  bash-completion zsh fish
  # the KIO thumbnail plugin, built where KIO's development files are, and
  # its hosts: KIO's thumbnail worker and Dolphin
  extra-cmake-modules libkf5kio-dev qtbase5-dev kio-extras dolphin
)
# Debian's npm only where node came without one: NodeSource's nodejs holds
# its own npm and conflicts with Debian's package.
command -v npm >/dev/null 2>&1 || test_packages+=(npm)
case "$mode" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [build|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing packages: ${missing[*]} (run as root, or install them)" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=300 update -qq
  apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ "$mode" == test ]] || exit 0
# A decimal-comma locale lets the tests prove that no number depends on it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]] && [[ -f /etc/locale.gen ]]; then
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null 2>&1 || echo "install-deps: could not generate de_DE.UTF-8; its test will skip" >&2
  fi
fi
