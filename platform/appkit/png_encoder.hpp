#pragma once

#include "platform/appkit/image.hpp"
#include "platform/foundation/data.hpp"

namespace platform {

/// The image as PNG: 8-bit RGBA, straight alpha, zlib level 1, no filtering.
Data encodePNG(const Image& image);

}  // namespace platform
