#pragma once

// Which way a text is drawn: shaped here on one line, broken into lines
// here, or laid out by the text layout library. Decided in this one place
// for texts at a point and in a rectangle. Internal to the drawing layer.

#include <string_view>
#include <vector>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/drawing/internal/direct_text.hpp"

namespace vantel::platform::textpath {

/// The lines of a text shaped here, top to bottom; none when the text
/// layout library draws it.
struct Plan {
  std::vector<directtext::Line> lines;
  bool byLayout() const { return lines.empty(); }
};

/// A text on one line from a point.
Plan atPoint(std::string_view text, const Font& font);

/// A text wrapped at `width` points, of which `visibleHeight` points from
/// the top can be seen.
Plan inRect(std::string_view text, const Font& font, double width, double visibleHeight);

}  // namespace vantel::platform::textpath
