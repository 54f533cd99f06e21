#include "vantel/platform/extension/thumbnail_drawing/thumbnail_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/extension/extension_description.hpp"

namespace vantel::platform::extension {
namespace {

constexpr double largestPointSize = 256;

}  // namespace

Image drawThumbnail(const URL& url, int pixels, double devicePixelRatio) {
  if (pixels < 1 || pixels > maximumThumbnailPixels)
    throw ThumbnailFailure("the thumbnail size must be from 1 to 4096 pixels");
  if (!(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio)) devicePixelRatio = 1;
  double points = std::min(pixels / devicePixelRatio, largestPointSize);
  const double scale = pixels / points;
  // The image has ceil(points × scale) pixels a side: never one more than
  // asked for through a rounded quotient.
  if (points * scale > pixels) points = std::nextafter(points, 0.0);

  const auto provider = thumbnailExtension.makePrincipal();
  auto request =
      std::make_shared<const FileThumbnailRequest>(FileThumbnailRequest{url, {points, points}, {0, 0}, scale});
  std::shared_ptr<ThumbnailReply> reply;
  std::optional<CocoaError> error;
  int calls = 0;
  provider->provideThumbnail(request, [&](std::shared_ptr<ThumbnailReply> r, std::optional<CocoaError> e) {
    ++calls;
    reply = std::move(r);
    error = std::move(e);
  });
  if (calls != 1) throw ThumbnailFailure("the thumbnail provider did not answer exactly once");
  if (error) throw ThumbnailFailure(error->what());
  if (!reply) throw ThumbnailFailure("the thumbnail provider gave no reply for \"" + url.path() + "\"");

  // The context is in points, its pixels at the request's scale; pictures
  // drawn for it get that scale too.
  Image image(reply->contextSize(), request->scale);
  bool drew = false;
  {
    const BackingScaleScope backingScale(request->scale);
    ImageFocus focus(image);
    drew = reply->drawingBlock()(GraphicsContext::current());
  }
  if (!drew) throw ThumbnailFailure("\"" + url.path() + "\" is not a palette document");
  return image;
}

}  // namespace vantel::platform::extension
