#pragma once

#include <stdexcept>

#include "vantel/platform/drawing/image.hpp"
#include "vantel/platform/foundation/url.hpp"

// What every thumbnail entry (the freedesktop thumbnailer, the KIO plugin)
// does with a host's request: one request to the thumbnail extension's
// principal class, and its reply drawn in memory.
namespace vantel::platform::extension {

/// The largest side, in pixels, that a host may ask for.
inline constexpr int maximumThumbnailPixels = 4096;

/// Why no thumbnail was drawn, in one line for the host's log.
struct ThumbnailFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The thumbnail of the file, `pixels` (1 to maximumThumbnailPixels) a side,
/// for a screen of `devicePixelRatio` pixels per point (1 when it is not a
/// positive number). Hosts ask for 512 and 1024 pixels on screens of scale
/// 2 and more: a request of more than 256 points is one for 256 points at a
/// higher scale, so that a large thumbnail is the 256 one drawn sharper, not
/// a layout of smaller texts. Throws ThumbnailFailure.
Image drawThumbnail(const URL& url, int pixels, double devicePixelRatio = 1);

}  // namespace vantel::platform::extension
