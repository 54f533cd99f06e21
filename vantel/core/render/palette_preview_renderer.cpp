#include "vantel/core/render/palette_preview_renderer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/drawing/drawing.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"

namespace vantel::PalettePreviewRenderer {
namespace {

using platform::Color;
using platform::Font;
using platform::Rect;
using platform::TextAttributes;

constexpr double margin = 12;          // left of the texts; left and bottom of the swatch area
constexpr double titleDrop = 36;       // picture top to the title's point
constexpr double subtitleDrop = 16;    // title's point to the subtitle's
constexpr double areaInsetWidth = 24;  // 12 on each side
constexpr double titleSize = 14;
constexpr double subtitleSize = 11;
constexpr double labelSize = 9;
constexpr std::size_t maximumColumns = 4;
constexpr double swatchInset = 2;
constexpr double labelInset = 4;
constexpr double minimumLabelledCellHeight = 28;  // labels only in cells strictly higher

platform::CompositingOperation currentOperation() {
  const platform::GraphicsContext* context = platform::GraphicsContext::current();
  return context != nullptr ? context->compositingOperation : platform::CompositingOperation::sourceOver;
}

void drawSwatches(const std::vector<PaletteColor>& colors, const Rect& area) {
  if (colors.empty()) return;
  const std::size_t n = std::min(colors.size(), maximumSwatches);
  const std::size_t columns = std::min(n, maximumColumns);
  const std::size_t rows = static_cast<std::size_t>(std::ceil(static_cast<double>(n) / static_cast<double>(columns)));

  const double cellWidth = area.width() / static_cast<double>(columns);
  const double cellHeight = area.height() / static_cast<double>(std::max<std::size_t>(rows, 1));
  const double minX = area.minX();
  const double maxY = area.maxY();
  const TextAttributes labelAttributes{Font::systemFont(labelSize), Color::whiteColor()};

  for (std::size_t i = 0; i < n; ++i) {
    const PaletteColor& color = colors[i];
    const double column = static_cast<double>(i % columns);
    const double row = static_cast<double>(i / columns);
    const Rect cell(minX + column * cellWidth, maxY - (row + 1) * cellHeight, cellWidth, cellHeight);
    const Rect swatch(cell.origin.x + swatchInset, cell.origin.y + swatchInset, cellWidth - 2 * swatchInset,
                      cellHeight - 2 * swatchInset);
    // Without components the fill colour stays whatever is current.
    if (const auto rgba = ColorEngine::rgba(color)) Color::colorWithRed(rgba->r, rgba->g, rgba->b, rgba->a).setFill();
    platform::fill(swatch, currentOperation());

    if (color.name && !color.name->empty() && cellHeight > minimumLabelledCellHeight) {
      const Rect label = swatch.insetBy(labelInset, labelInset);
      if (!label.isEmpty()) platform::drawText(*color.name, label, labelAttributes);
    }
  }
}

platform::Image renderPicture(const Palette& palette, std::uint64_t colorCount, platform::Size size) {
  const double width = size.width;
  const double height = size.height;
  platform::Image image(size);
  platform::ImageFocus focus(image);

  Color::windowBackgroundColor().setFill();
  platform::fill(Rect(0, 0, width, height), currentOperation());

  platform::drawText(palette.name, platform::Point{margin, height - titleDrop},
                     TextAttributes{Font::boldSystemFont(titleSize), Color::labelColor()});

  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, colorCount).ptr;
  const std::string subtitle = std::string(digits, end) + " colors";
  platform::drawText(subtitle, platform::Point{margin, height - titleDrop - subtitleDrop},
                     TextAttributes{Font::systemFont(subtitleSize), Color::secondaryLabelColor()});

  // The header takes 36 + 24 above the area and the margin 12 below it, in
  // this order of subtraction, which fractional heights can tell apart.
  const double areaHeight = ((height - titleDrop) - margin) - areaInsetWidth;
  drawSwatches(palette.colors, Rect(margin, margin, width - areaInsetWidth, areaHeight));
  return image;
}

}  // namespace

platform::Image render(const Palette& palette, platform::Size size) {
  return renderPicture(palette, palette.colors.size(), size);
}

platform::Image render(const ImportResult& imported, platform::Size size) {
  const auto count = std::max<std::uint64_t>(
      static_cast<std::uint64_t>(std::max<std::int64_t>(imported.importedCount, 0)), imported.palette.colors.size());
  return renderPicture(imported.palette, count, size);
}

std::optional<platform::Image> render(const platform::Data& document, platform::Size size) {
  try {
    // The document is checked whole, but only the colours a picture shows are kept.
    return render(PaletteFileService::importData(document, Palette::fileExtension, "",
                                                 ImportOptions{.maximumColors = maximumSwatches}),
                  size);
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

}  // namespace vantel::PalettePreviewRenderer
