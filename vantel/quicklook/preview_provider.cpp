#include "vantel/quicklook/preview_provider.hpp"

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/core/render/picture_import.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel {
namespace {

// The palette of a document, or nothing when its bytes do not decode.
std::optional<ImportResult> decodedDocument(const platform::URL& url) {
  const platform::Data data = platform::readFile(url, platform::defaultMaximumFileBytes);
  try {
    Palette palette = PaletteFileService::decode(data);
    const auto count = static_cast<std::int64_t>(palette.colors.size());
    return ImportResult{std::move(palette), "color-palette", count};
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

}  // namespace

void PreviewProvider::preparePreviewOfFile(const platform::URL& url, const CompletionHandler& handler) {
  std::optional<ImportResult> palette;
  try {
    palette = PictureImport::isForeignFormat(url)
                  ? PictureImport::importForPicture(url, PictureImport::Naming::baseName)
                  : decodedDocument(url);
  } catch (const platform::CocoaError& error) {
    handler(error);
    return;
  }
  if (!palette) {
    // The host learns only that the file is corrupt, not why.
    handler(platform::CocoaError(platform::CocoaError::fileReadCorruptFile));
    return;
  }

  platform::Image picture = PalettePreviewRenderer::render(*palette, previewSize);
  auto view = std::make_shared<platform::ImageView>(platform::Rect(0, 0, previewSize.width, previewSize.height));
  view->setImage(std::move(picture));
  view->setImageScaling(platform::ImageScaling::proportionallyUpOrDown);
  // A window draws the palette again at its own scale and appearance.
  view->setDrawingHandler(
      [palette = std::move(*palette)](platform::Size size) { return PalettePreviewRenderer::render(palette, size); });
  setView(std::move(view));
  setPreferredContentSize(previewSize);
  handler(std::nullopt);
}

}  // namespace vantel
