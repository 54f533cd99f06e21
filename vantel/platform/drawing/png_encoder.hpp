#pragma once

#include "vantel/platform/drawing/image.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform {

/// The image as PNG: 8-bit RGBA, straight alpha (8-bit RGB when every pixel
/// is opaque), zlib level 1, no filtering.
Data encodePNG(const Image& image);

}  // namespace vantel::platform
