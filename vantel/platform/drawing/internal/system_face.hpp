#pragma once

// The system face: Debian's sans-serif, DejaVu Sans, by its files. Internal
// to the drawing layer and its text layout library.

#include <unistd.h>

namespace vantel::platform::fonts {

/// The system face's files, regular and bold.
constexpr const char* regularFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* boldFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// The family of the system face: DejaVu Sans when its files are there,
/// else whatever fontconfig makes of "Sans".
inline const char* systemFamily() {
  static const bool installed = ::access(regularFaceFile, R_OK) == 0 && ::access(boldFaceFile, R_OK) == 0;
  return installed ? "DejaVu Sans" : "Sans";
}

// The configuration of fontconfig for a text with characters the system
// face lacks: the system's font folders, read through their caches.
// The fallback reads the system's caches and never writes one: /dev/null is
// the first cache folder, which passes fontconfig's access(W_OK) test and
// takes no file. Pango asks for emoji in the family "emoji", which names
// the colour emoji fonts first, as the system's configuration does (else a
// face with a monochrome glyph would be chosen). Bitmap-only fonts (colour
// emoji) are scaled to the size asked for, as the system's configuration
// scales them.
inline constexpr const char* fallbackText = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>/dev/null</cachedir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <alias binding="same">
    <family>emoji</family>
    <prefer>
      <family>Noto Color Emoji</family>
      <family>Apple Color Emoji</family>
      <family>Segoe UI Emoji</family>
      <family>Twitter Color Emoji</family>
      <family>EmojiOne Mozilla</family>
      <family>Emoji Two</family>
      <family>JoyPixels</family>
      <family>Emoji One</family>
      <family>Noto Emoji</family>
      <family>Android Emoji</family>
    </prefer>
  </alias>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
</fontconfig>
)";

}  // namespace vantel::platform::fonts
