#include "vantel/cli/conversion_losses.hpp"

#include <vector>

#include "vantel/cli/numbers.hpp"

namespace vantel::cli {
namespace {

// The palette files of other applications hold sRGB colours only, and all
// but Paint.NET's opaque ones; the export texts write opacity, and some of
// them Display P3.
bool keepsOpacity(OutputFormat format) {
  const auto* file = std::get_if<PaletteFileFormat>(&format);
  return file == nullptr || *file == PaletteFileFormat::colorPalette || *file == PaletteFileFormat::txt;
}

bool keepsSpace(OutputFormat format, PaletteColorSpace space) {
  if (space == PaletteColorSpace::srgb) return true;
  if (const auto* file = std::get_if<PaletteFileFormat>(&format)) return *file == PaletteFileFormat::colorPalette;
  switch (std::get<ExportFormat>(format)) {
    case ExportFormat::json: return true;
    case ExportFormat::css:
    case ExportFormat::swift: return space == PaletteColorSpace::displayP3;
    default: return false;
  }
}

std::string colors(std::int64_t count) { return decimal(count) + (count == 1 ? " color" : " colors"); }

}  // namespace

// Palettes are one list: a single group holding every colour loses only its
// name, which the palette's usually is.
Groups groupsOf(const ImportResult& result) {
  if (result.groupCount == 1 && result.groupedCount >= result.importedCount) return {};
  return {result.groupCount, result.groupedCount};
}

std::optional<std::string> lossesOf(const Palette& palette, OutputFormat format, Groups groups) {
  std::int64_t translucent = 0, displayP3 = 0, genericRGB = 0;
  for (const PaletteColor& color : palette.colors) {
    translucent += color.opacity < 1 && !keepsOpacity(format);
    if (keepsSpace(format, color.colorSpace)) continue;
    displayP3 += color.colorSpace == PaletteColorSpace::displayP3;
    genericRGB += color.colorSpace == PaletteColorSpace::genericRGB;
  }
  std::vector<std::string> lost;
  if (translucent > 0) lost.push_back("opacity of " + colors(translucent) + " (written opaque)");
  if (displayP3 > 0) lost.push_back("Display P3 of " + colors(displayP3) + " (written as sRGB)");
  if (genericRGB > 0) lost.push_back("Generic RGB of " + colors(genericRGB) + " (written as sRGB)");
  if (groups.count > 0)
    lost.push_back(decimal(groups.count) + (groups.count == 1 ? " group of " : " groups of ") + colors(groups.colors) +
                   " (flattened into one list)");
  if (lost.empty()) return std::nullopt;
  std::string text = "not kept: ";
  for (std::size_t i = 0; i < lost.size(); ++i) text += (i == 0 ? "" : ", ") + lost[i];
  return text;
}

}  // namespace vantel::cli
