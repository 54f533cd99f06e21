#pragma once

#include <string>

namespace vantel::platform {

/// A font: a family, a size in points (1 point is 1 pixel at scale 1) and a
/// weight.
struct Font {
  std::string family;
  double pointSize = 12;
  bool bold = false;

  /// The sans-serif system face, regular.
  static Font systemFont(double pointSize);
  /// The sans-serif system face, bold.
  static Font boldSystemFont(double pointSize);

  bool operator==(const Font&) const = default;
};

/// Makes the drawing layer's own font configuration the process-wide one,
/// so that nothing reads the system's fontconfig files or writes a font
/// cache. For executables that draw and never show a window.
void useDrawingFontsOnly();

}  // namespace vantel::platform
