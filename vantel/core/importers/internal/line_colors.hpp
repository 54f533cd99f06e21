#pragma once
// Internal to the readers of one-colour-a-line texts: not installed.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "vantel/core/importers/internal/handed_colors.hpp"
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

/// The small values a walk of `text` gives, at most `maximumColors` of
/// them; `count` is set to all it gives. `walk(onLine)` calls `onLine` once
/// per colour line, in file order, with a small value that later becomes a
/// palette colour. The text is walked once: the values wait in a list sized
/// for as many lines of `shortestLine` bytes (its end included) as the text
/// holds, so that it never grows by copying.
template <typename Line, typename Walk>
std::vector<Line> keptLines(std::string_view text, std::size_t shortestLine, Walk&& walk, std::size_t maximumColors,
                            std::size_t& count) {
  std::vector<Line> kept;
  kept.reserve(std::min(text.size() / shortestLine + 1, maximumColors));
  count = 0;
  walk([&](const Line& line) {
    if (kept.size() < maximumColors) kept.push_back(line);
    ++count;
  });
  return kept;
}

/// `result` with the colours `color` makes of the kept values (`withColors`).
template <typename Line, typename MakeColor>
ImportResult withColors(ImportResult result, const std::vector<Line>& kept, MakeColor&& color,
                        const ImportOptions& options) {
  return withColors(
      std::move(result), kept.size(),
      [&](auto&& onColor) {
        for (const Line& line : kept) onColor(color(line));
      },
      options);
}

}  // namespace vantel
