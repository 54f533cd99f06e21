#include "quicklook/preview_provider.hpp"

#include <exception>
#include <new>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel {
namespace {

// The preview window may be opened on any file; no palette comes near this.
constexpr std::size_t maximumFileBytes = std::size_t{16} << 20;

// Palette documents, and files of no format that import knows, keep the
// document path: they are decoded as documents whatever their name.
bool isForeignFormat(const platform::URL& url) {
  const std::string extension = platform::unicode::lowercased(url.pathExtension());
  return extension != Palette::fileExtension && PaletteFileService::canImport(extension);
}

// The palette of a document, or nothing when its bytes do not decode.
std::optional<ImportResult> decodedDocument(const platform::URL& url) {
  const platform::Data data = platform::readFile(url, maximumFileBytes);
  try {
    Palette palette = PaletteFileService::decode(data);
    const auto count = static_cast<std::int64_t>(palette.colors.size());
    return ImportResult{std::move(palette), "color-palette", count};
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

// A foreign file as the picture needs it, or nothing when its reader
// refuses it. Colours past those the picture shows are only counted.
std::optional<ImportResult> importedPalette(const platform::URL& url) {
  try {
    return PaletteFileService::import(url, ImportOptions{.convertLab = true,
                                                         .maximumBytes = maximumFileBytes,
                                                         .maximumColors = PalettePreviewRenderer::maximumSwatches});
  } catch (const platform::CocoaError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;  // says nothing about the file
  } catch (const std::exception&) {
    return std::nullopt;  // each reader's own error type
  }
}

}  // namespace

void PreviewProvider::preparePreviewOfFile(const platform::URL& url, const CompletionHandler& handler) {
  std::optional<ImportResult> palette;
  try {
    palette = isForeignFormat(url) ? importedPalette(url) : decodedDocument(url);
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
