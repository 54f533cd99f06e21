#!/usr/bin/env bash
# Installs the built library into a staging prefix, checks that every
# installed header compiles alone with nothing but the installed include
# folder and names no third-party type, then builds and runs small programs
# against it: once with find_package, once with pkg-config; one uses the
# core alone, and must need no drawing library, the other draws a palette
# picture.
set -euo pipefail
build_dir=$1 work=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work" && mkdir -p "$work"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
include=$work/prefix/include
status=0

# Only the standard library and our own headers: a consumer needs no
# third-party include path, and no third-party macro changes our types.
third_party='cairo|pango|Pango|Fc[A-Z]|FcConfig|cms[A-Z]|plist_|simdjson|xml[A-Z]|zip_|Gtk|GdkTexture|UChar|icu::|png_'
while IFS= read -r header; do
  name=${header#"$include/"}
  if ! printf '#include <%s>\n' "$name" | "$cxx" -std=c++20 -fsyntax-only -I "$include" -x c++ - \
       2>"$work/header.log"; then
    echo "FAILED: $name does not compile alone:"; head -5 "$work/header.log"; status=1
  fi
  # Standard headers have neither a folder nor an extension.
  if grep -nE '^\s*#\s*include\s*<' "$header" | grep -vE '<vantel/|<[a-z_]+>'; then
    echo "FAILED: $name includes a header that is not ours or the standard library's"; status=1
  fi
  if grep -nwE "$third_party" "$header" | grep -v '^\s*[0-9]*:\s*//'; then
    echo "FAILED: $name names a third-party type"; status=1
  fi
done < <(find "$include" -name '*.hpp' | sort)
[[ $status -eq 0 ]] || exit $status

# Fails when the program needs Cairo, Pango or fontconfig.
draws_nothing() {
  if readelf -d "$1" | grep -E 'NEEDED.*(cairo|pango|fontconfig)'; then
    echo "FAILED: $1 of the core alone needs a drawing library"
    exit 1
  fi
}

cmake -S "$here" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"
draws_nothing "$work/cmake/consumer"
"$work/cmake/render_consumer"

pc_dir=$(dirname "$(find "$work/prefix" -name vantel.pc | head -n 1)")
export PKG_CONFIG_PATH="$pc_dir${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# shellcheck disable=SC2046
"$cxx" -std=c++20 "$here/main.cpp" -o "$work/consumer-pc" $(pkg-config --cflags --libs vantel)
"$work/consumer-pc"
draws_nothing "$work/consumer-pc"
# shellcheck disable=SC2046
"$cxx" -std=c++20 "$here/render_main.cpp" -o "$work/render-consumer-pc" $(pkg-config --cflags --libs vantel-render)
"$work/render-consumer-pc"
