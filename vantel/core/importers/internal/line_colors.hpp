#pragma once
// Internal to the readers of one-colour-a-line texts: not installed.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "vantel/core/importers/internal/rgb_bytes.hpp"
#include "vantel/core/model/palette_color.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel {

/// The bytes as text, without a UTF-8 byte-order mark.
inline std::string_view fileText(const platform::Data& data) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  return text;
}

/// The colours a walk of the text gives, at most `maximumColors` of them;
/// `count` is set to all it gives. `walk(onColor)` calls `onColor` once per
/// colour line, in file order, with what `color` turns into a palette
/// colour. A first walk counts, so that the list is allocated once and no
/// larger than the text's lines.
template <typename Walk, typename MakeColor>
std::vector<PaletteColor> lineColors(Walk&& walk, MakeColor&& color, std::size_t maximumColors, std::size_t& count) {
  count = 0;
  walk([&](const auto&) { ++count; });
  std::vector<PaletteColor> colors;
  colors.reserve(std::min(count, maximumColors));
  walk([&](const auto& line) {
    if (colors.size() < maximumColors) colors.push_back(color(line));
  });
  return colors;
}

}  // namespace vantel
