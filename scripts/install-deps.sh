#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the checks need, and
# only those that are missing, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libsimdjson-dev uuid-dev
  libcairo2-dev libpango1.0-dev liblcms2-dev libpng-dev libplist-dev
  libzip-dev libxml2-dev
  libgtk-4-dev libcli11-dev
  fonts-dejavu-core fonts-droid-fallback shared-mime-info locales
  clang clang-format libclang-rt-14-dev
  # the desktop tests: a display, screenshots, and the real thumbnail hosts
  xvfb imagemagick xdotool x11-utils libglib2.0-bin desktop-file-utils xdg-utils
  python3-gi gir1.2-gnomedesktop-4.0 gir1.2-gdkpixbuf-2.0 bubblewrap tumbler dbus libgdk-pixbuf2.0-bin time
)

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
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A decimal-comma locale lets the tests prove that no number depends on it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]] && [[ -f /etc/locale.gen ]]; then
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null 2>&1 || echo "install-deps: could not generate de_DE.UTF-8; its test will skip" >&2
  fi
fi
