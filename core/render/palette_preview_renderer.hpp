#pragma once

#include <optional>

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/appkit/geometry.hpp"
#include "vantel/platform/appkit/image.hpp"
#include "vantel/platform/foundation/data.hpp"

// The palette picture: name, number of colours and up to twelve labelled
// swatches, at any size.
namespace vantel::PalettePreviewRenderer {

/// Draws the palette into a new image of `size` points. Sizes are not
/// checked; very small ones give degenerate but harmless layouts.
platform::Image render(const Palette& palette, platform::Size size);

/// Decodes a palette document and draws it; nothing when the bytes do not
/// decode (the decoding error is dropped).
std::optional<platform::Image> render(const platform::Data& document, platform::Size size);

}  // namespace vantel::PalettePreviewRenderer
