#include "vantel/quicklook/preview_provider.hpp"

#include <charconv>
#include <memory>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/text_formats.hpp"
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

std::string colorCount(std::size_t count) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  return std::string(digits, end) + (count == 1 ? " color" : " colors");
}

// Every colour of the palette as a cell: its name, and its hex text (with
// the alpha when it is not opaque), which is what a window copies.
platform::ColorGrid colorGridOf(std::shared_ptr<const ImportResult> imported) {
  const std::size_t count = imported->palette.colors.size();
  platform::ColorGrid grid{imported->palette.name, colorCount(count), count, nullptr};
  grid.cell = [imported = std::move(imported)](std::size_t index) {
    const PaletteColor& color = imported->palette.colors.at(index);
    const auto rgba = ColorEngine::rgba(color);
    return platform::ColorGridCell{rgba ? platform::Color::colorWithRed(rgba->r, rgba->g, rgba->b, rgba->a)
                                        : platform::Color::colorWithRed(0, 0, 0, 1),
                                   color.name.value_or(""), ColorEngine::formatHex(color, color.opacity < 1)};
  };
  return grid;
}

}  // namespace

void PreviewProvider::preparePreviewOfFile(const platform::URL& url, const CompletionHandler& handler) {
  std::optional<ImportResult> palette;
  const bool foreign = PictureImport::isForeignFormat(url);
  try {
    palette = foreign ? PictureImport::importForPicture(url, PictureImport::Naming::baseName) : decodedDocument(url);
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
  auto shared = std::make_shared<const ImportResult>(std::move(*palette));
  // A window draws the palette again at its own size, scale and appearance.
  view->setDrawingHandler([shared](platform::Size size) { return PalettePreviewRenderer::render(*shared, size); });
  // A window also lists every colour: a document holds them all already,
  // another format is read again without the picture's limit.
  setColorGridMaker([shared, url, foreign]() -> std::optional<platform::ColorGrid> {
    if (!foreign) return colorGridOf(shared);
    try {
      auto all = PictureImport::importForPicture(url, PictureImport::Naming::baseName, SIZE_MAX);
      if (!all) return std::nullopt;
      return colorGridOf(std::make_shared<const ImportResult>(std::move(*all)));
    } catch (const platform::CocoaError&) {
      return std::nullopt;  // gone or changed since: the picture alone
    }
  });
  setView(std::move(view));
  setPreferredContentSize(previewSize);
  handler(std::nullopt);
}

}  // namespace vantel
