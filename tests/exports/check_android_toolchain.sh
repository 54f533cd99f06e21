#!/usr/bin/env bash
# Exports a palette whose names hold what ends a Java comment ("*/"), a
# Unicode escape that Java reads even inside one ("\u000a") and "--", as
# Android resources with VANTEL, and builds them as an app would: aapt makes
# R.java, copying each resource's comment into its Javadoc, and javac
# compiles it. Exits 77 where aapt or javac cannot be had, except on CI.
set -euo pipefail
vantel=${1:?usage: check_android_toolchain.sh VANTEL WORK}
work=${2:?}

unavailable() {
  echo "check_android_toolchain: $*" >&2
  [[ "${CI:-}" == true ]] && exit 1
  exit 77
}
command -v aapt >/dev/null || unavailable "aapt not installed"
command -v javac >/dev/null || unavailable "javac not installed"

rm -rf "$work" && mkdir -p "$work/res/values" "$work/gen" "$work/classes"
cat >"$work/AndroidManifest.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.example.palette"/>
XML
cat >"$work/awkward.color-palette" <<'JSON'
{"name": "Ends */ here", "version": 1, "colors": [
  {"colorSpace": "srgb", "hex": "#FF0000", "opacity": 1, "name": "end */ int x = \\u000a 1; -- /*"},
  {"colorSpace": "srgb", "hex": "#00FF00", "opacity": 0.5, "name": "plain"}]}
JSON
"$vantel" export --format androidXML "$work/awkward.color-palette" -o "$work/res/values/colors.xml"
aapt package -f -m -J "$work/gen" -S "$work/res" -M "$work/AndroidManifest.xml"
r_java=$(find "$work/gen" -name R.java)
grep -q "public static final int plain=" "$r_java" || { echo "check_android_toolchain: R.java lacks the colours" >&2; exit 1; }
javac -d "$work/classes" "$r_java"
echo "check_android_toolchain: R.java of the Android export compiles"
