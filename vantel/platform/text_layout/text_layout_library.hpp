#pragma once

// Between the drawing layer and the library it loads to lay out the texts
// it does not draw itself (several lines, other scripts, fallback fonts):
// Pango with GLib, GObject and GIO costs a thumbnail more to load than it
// otherwise takes, and most texts never need it. Both sides share Cairo;
// the version catches a stale copy. Internal to the drawing layer.

#include <cairo.h>

#include <cstddef>
#include <string>

namespace vantel::platform::textlayout {

/// A text and its font, as the library takes them: valid UTF-8 without NUL.
struct Text {
  const char* utf8 = nullptr;
  std::size_t length = 0;
  const char* family = nullptr;
  double pointSize = 12;
  bool bold = false;
  /// Holds an emoji that Pango draws in the emoji font.
  bool emoji = false;
};

/// The library's one exported object, found by `symbol`.
struct Library {
  static constexpr int currentVersion = 2;
  static constexpr const char* fileName = "libvantel-text-layout.so";
  static constexpr const char* symbol = "vantelTextLayoutLibrary";

  int version = currentVersion;
  /// One line whose line box's lower-left corner is at (x, bottom), Cairo's
  /// coordinates; `wholeScale` tells that a point is a pixel.
  void (*drawLine)(cairo_t* cr, const Text& text, double x, double bottom, bool wholeScale) = nullptr;
  /// Wrapped at `width` from the top-left corner (x, top), laid out as far
  /// as `visibleHeight` can show.
  void (*drawWrapped)(cairo_t* cr, const Text& text, double x, double top, double width, double visibleHeight,
                      bool wholeScale) = nullptr;
  /// Makes the library's font configuration the process's current one.
  void (*useDrawingFontsOnly)() = nullptr;
  /// The drawing layer's cutting of a text to its first grapheme clusters.
  void (*setClusterCutter)(std::string (*leadingClusters)(const char* utf8, std::size_t length,
                                                          std::size_t count)) = nullptr;
};

}  // namespace vantel::platform::textlayout
