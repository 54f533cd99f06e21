#pragma once
// Internal to the readers: not installed.

#include <cstddef>
#include <utility>
#include <vector>

#include "vantel/core/importers/color_stream.hpp"
#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/core/importers/internal/mapped_colors.hpp"
#include "vantel/core/model/palette_color.hpp"

namespace vantel {

/// `result` with the `count` colours that `forEach(onColor)` makes, in
/// order, once the file is known to be sound: in its palette, or handed to
/// the options' stream one by one, never all held.
template <typename ForEach>
ImportResult withColors(ImportResult result, std::size_t count, ForEach&& forEach, const ImportOptions& options) {
  if (options.stream != nullptr) {
    options.stream->begin(result);
    forEach([&](const PaletteColor& color) { options.stream->color(color); });
    return result;
  }
  std::vector<PaletteColor> colors;
  reserveMapped(colors, count);
  forEach([&](PaletteColor&& color) { colors.push_back(std::move(color)); });
  result.palette.colors = std::move(colors);
  return result;
}

}  // namespace vantel
