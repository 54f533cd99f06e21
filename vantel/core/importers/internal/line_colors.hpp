#pragma once
// Internal to the readers of one-colour-a-line texts: not installed.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "vantel/core/importers/internal/mapped_colors.hpp"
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

/// The colours a walk of `text` gives, at most `maximumColors` of them;
/// `count` is set to all it gives. `walk(onLine)` calls `onLine` once per
/// colour line, in file order, with a small value that `color` turns into a
/// palette colour. The text is walked once: the values wait in a list sized
/// for as many lines of `shortestLine` bytes (its end included) as the text
/// holds, so that neither list grows by copying.
template <typename Line, typename Walk, typename MakeColor>
std::vector<PaletteColor> lineColors(std::string_view text, std::size_t shortestLine, Walk&& walk, MakeColor&& color,
                                     std::size_t maximumColors, std::size_t& count) {
  std::vector<Line> kept;
  kept.reserve(std::min(text.size() / shortestLine + 1, maximumColors));
  count = 0;
  walk([&](const Line& line) {
    if (kept.size() < maximumColors) kept.push_back(line);
    ++count;
  });
  std::vector<PaletteColor> colors;
  reserveMapped(colors, kept.size());
  for (const Line& line : kept) colors.push_back(color(line));
  return colors;
}

}  // namespace vantel
