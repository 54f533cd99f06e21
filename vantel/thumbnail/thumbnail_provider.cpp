#include "vantel/thumbnail/thumbnail_provider.hpp"

#include <utility>

#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/core/render/picture_import.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel {
namespace {

// The picture goes with its drawing, so the context may take its pixels.
void draw(platform::Image picture, platform::Size size) {
  std::move(picture).drawInRect(platform::Rect(0, 0, size.width, size.height));
}

}  // namespace

void ThumbnailProvider::provideThumbnail(std::shared_ptr<const platform::FileThumbnailRequest> request,
                                         const CompletionHandler& handler) {
  const platform::URL& url = request->fileURL;
  const platform::Size size = request->maximumSize;
  if (PictureImport::isForeignFormat(url)) {
    std::optional<ImportResult> palette;
    try {
      palette = PictureImport::importForPicture(url, PictureImport::Naming::formatTitle);
    } catch (const platform::CocoaError& error) {
      handler(nullptr, error);
      return;
    }
    if (!palette) {
      // Imported before the reply, so the refusal is the host's error, and names the file.
      handler(nullptr, platform::CocoaError(platform::CocoaError::fileReadCorruptFile, url.path()));
      return;
    }
    auto imported = std::make_shared<const ImportResult>(std::move(*palette));
    auto drawImported = [request, imported](platform::GraphicsContext*) {
      const platform::Size size = request->maximumSize;
      draw(PalettePreviewRenderer::render(*imported, size), size);
      return true;
    };
    handler(platform::ThumbnailReply::replyWithContextSize(size, std::move(drawImported)), std::nullopt);
    return;
  }

  std::shared_ptr<const platform::Data> bytes;
  try {
    bytes = std::make_shared<const platform::Data>(platform::readFile(url, platform::defaultMaximumFileBytes));
  } catch (const platform::CocoaError& error) {
    handler(nullptr, error);
    return;
  }
  auto drawDocument = [request, bytes](platform::GraphicsContext*) {
    const platform::Size size = request->maximumSize;
    auto picture = PalettePreviewRenderer::render(*bytes, size);
    if (!picture) return false;
    draw(std::move(*picture), size);
    return true;
  };
  handler(platform::ThumbnailReply::replyWithContextSize(size, std::move(drawDocument)), std::nullopt);
}

}  // namespace vantel
