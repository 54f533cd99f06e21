#pragma once

#include <optional>

#include "vantel/core/importers/import_result.hpp"
#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/geometry.hpp"
#include "vantel/platform/drawing/image.hpp"
#include "vantel/platform/foundation/data.hpp"

// The palette picture: name, number of colours and up to twelve labelled
// swatches, at any size.
namespace vantel::PalettePreviewRenderer {

/// The most swatches a picture shows; an import for a picture need keep no
/// more colours than these.
inline constexpr std::size_t maximumSwatches = 12;

/// Draws the palette into a new image of `size` points. Sizes are not
/// checked; very small ones give degenerate but harmless layouts.
platform::Image render(const Palette& palette, platform::Size size);

/// Draws an imported palette as `render` does, with the file's number of
/// colours, `importedCount`, which an import for a picture may not keep.
platform::Image render(const ImportResult& imported, platform::Size size);

/// Decodes a palette document and draws it; nothing when the bytes do not
/// decode (the decoding error is dropped).
std::optional<platform::Image> render(const platform::Data& document, platform::Size size);

}  // namespace vantel::PalettePreviewRenderer
