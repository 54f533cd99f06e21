#include "vantel/platform/drawing/internal/text_path.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantel::platform::textpath {

Plan atPoint(std::string_view text, const Font& font) {
  Plan plan;
  if (auto line = directtext::shape(text, font)) plan.lines.push_back(std::move(*line));
  return plan;
}

// A text that fits on its first line is that one line; one that breaks
// here into lines is drawn as those of its lines that start within reach of
// the visible part, where the text layout library lays out the same lines
// and no ellipsis (it draws the lines further down only when they would not
// show).
Plan inRect(std::string_view text, const Font& font, double width, double visibleHeight) {
  Plan plan;
  const auto shaped = directtext::ShapedText::of(text, font);
  if (!shaped) return plan;
  const directtext::Line& line = shaped->whole();
  const int units = static_cast<int>(width * directtext::unitsPerPoint);
  if (line.width <= units) {
    plan.lines.push_back(line);
    return plan;
  }
  const int lineHeight = line.ascent + line.descent;
  const double reach = (visibleHeight + textrendering::inkReach * font.pointSize) * directtext::unitsPerPoint;
  if (!(visibleHeight > 0) || !(lineHeight > 0)) return plan;
  const double inReach = std::min(std::ceil(reach / lineHeight), static_cast<double>(directtext::mostWrappedBytes));
  if (auto lines = shaped->wrap(units, static_cast<std::size_t>(inReach))) plan.lines = std::move(*lines);
  return plan;
}

}  // namespace vantel::platform::textpath
