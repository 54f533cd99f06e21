#include "quicklook/preview_provider.hpp"

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel {

void PreviewProvider::preparePreviewOfFile(const platform::URL& url, const CompletionHandler& handler) {
  platform::Data data;
  try {
    data = platform::readFile(url);
  } catch (const platform::CocoaError& error) {
    handler(error);
    return;
  }

  std::optional<Palette> palette;
  try {
    palette = PaletteFileService::decode(data);
  } catch (const platform::DecodingError&) {
    // The host learns only that the file is corrupt, not why.
    handler(platform::CocoaError(platform::CocoaError::fileReadCorruptFile));
    return;
  }

  platform::Image picture = PalettePreviewRenderer::render(*palette, previewSize);
  auto view = std::make_shared<platform::ImageView>(platform::Rect(0, 0, previewSize.width, previewSize.height));
  view->setImage(std::move(picture));
  view->setImageScaling(platform::ImageScaling::proportionallyUpOrDown);
  setView(std::move(view));
  setPreferredContentSize(previewSize);
  handler(std::nullopt);
}

}  // namespace vantel
