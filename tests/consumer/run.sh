#!/usr/bin/env bash
# Installs the built library into a staging prefix, then builds and runs a
# small program against it: once with find_package, once with pkg-config.
set -euo pipefail
build_dir=$1 work=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work" && mkdir -p "$work"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null

cmake -S "$here" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"

pc_dir=$(dirname "$(find "$work/prefix" -name vantel.pc | head -n 1)")
export PKG_CONFIG_PATH="$pc_dir${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# shellcheck disable=SC2046
"$cxx" -std=c++20 "$here/main.cpp" -o "$work/consumer-pc" $(pkg-config --cflags --libs vantel)
"$work/consumer-pc"
