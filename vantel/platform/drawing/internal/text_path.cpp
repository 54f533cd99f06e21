#include "vantel/platform/drawing/internal/text_path.hpp"

#include <cmath>
#include <optional>

namespace vantel::platform::textpath {

Plan atPoint(std::string_view text, const Font& font) {
  Plan plan;
  if (auto line = directtext::shape(text, font)) plan.lines.push_back(std::move(*line));
  return plan;
}

// A text that fits on its first line is that one line; one that breaks
// plainly into lines that are all in sight is drawn as those lines.
Plan inRect(std::string_view text, const Font& font, double width, double visibleHeight) {
  Plan plan;
  auto line = directtext::shape(text, font);
  if (!line) return plan;
  const int units = static_cast<int>(width * directtext::unitsPerPoint);
  if (line->width <= units) {
    plan.lines.push_back(std::move(*line));
    return plan;
  }
  const int lineHeight = line->ascent + line->descent;
  const double inSight = std::floor(visibleHeight * directtext::unitsPerPoint / lineHeight);
  if (inSight < 1) return plan;
  if (auto lines = directtext::wrap(text, font, units, static_cast<std::size_t>(inSight)))
    plan.lines = std::move(*lines);
  return plan;
}

}  // namespace vantel::platform::textpath
