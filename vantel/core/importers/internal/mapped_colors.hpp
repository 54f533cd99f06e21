#pragma once
// Internal to the readers: not installed.

#include <cstddef>
#include <vector>

#include "vantel/core/model/palette_color.hpp"
#include "vantel/platform/foundation/mapped_pages.hpp"

namespace vantel {

/// Reserves room for `count` colours, its pages mapped at once when the room
/// is large: the kernel then maps them in one call instead of one fault per
/// page as the colours are written, about a tenth of a large file's import.
/// A kernel without the call leaves them to fault as before.
inline void reserveMapped(std::vector<PaletteColor>& colors, std::size_t count) {
  colors.reserve(count);
  constexpr std::size_t smallest = std::size_t{1} << 20;
  if ((colors.capacity() - colors.size()) * sizeof(PaletteColor) < smallest) return;
  platform::mapPagesNow(colors.data() + colors.size(), (colors.capacity() - colors.size()) * sizeof(PaletteColor));
}

}  // namespace vantel
