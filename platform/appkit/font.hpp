#pragma once

#include <string>

namespace platform {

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

}  // namespace platform
