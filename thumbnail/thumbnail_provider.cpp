#include "thumbnail/thumbnail_provider.hpp"

#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel {

void ThumbnailProvider::provideThumbnail(std::shared_ptr<const platform::FileThumbnailRequest> request,
                                         const CompletionHandler& handler) {
  std::shared_ptr<const platform::Data> bytes;
  try {
    bytes = std::make_shared<const platform::Data>(platform::readFile(request->fileURL));
  } catch (const platform::CocoaError& error) {
    handler(nullptr, error);
    return;
  }

  const platform::Size size = request->maximumSize;
  auto draw = [request, bytes](platform::GraphicsContext*) {
    const platform::Size size = request->maximumSize;
    const auto picture = PalettePreviewRenderer::render(*bytes, size);
    if (!picture) return false;
    picture->drawInRect(platform::Rect(0, 0, size.width, size.height));
    return true;
  };
  handler(platform::ThumbnailReply::replyWithContextSize(size, std::move(draw)), std::nullopt);
}

}  // namespace vantel
