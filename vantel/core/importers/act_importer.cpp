#include "vantel/core/importers/act_importer.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::ACTImporter {
namespace {

constexpr std::size_t tableColors = 256;
constexpr std::size_t tableSize = 3 * tableColors;
// The count of colours used and the transparent index, two bytes each.
constexpr std::size_t trailerSize = 4;

}  // namespace

const char* ACTError::what() const noexcept {
  switch (value) {
    case invalidSize: return "ACT file is not 768 or 772 bytes long.";
    case invalidColorCount: return "ACT color count is out of range.";
  }
  return "ACT file is not 768 or 772 bytes long.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  if (data.size() != tableSize && data.size() != tableSize + trailerSize) throw ACTError(ACTError::invalidSize);
  std::vector<PaletteColor> colors;
  try {
    const std::span<const std::uint8_t> bytes(data);
    platform::ByteReader table(bytes.first(tableSize));
    std::size_t used = tableColors;
    std::optional<std::size_t> transparent;
    if (data.size() > tableSize) {
      platform::ByteReader trailer(bytes.subspan(tableSize));
      used = trailer.readU16be();
      const std::size_t index = trailer.readU16be();
      if (used == 0 || used > tableColors) throw ACTError(ACTError::invalidColorCount);
      if (index < used) transparent = index;
    }
    colors.reserve(used);
    for (std::size_t i = 0; i < used; ++i) {
      const auto rgb = table.bytes(3);
      const ColorEngine::RGBA rgba{rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 1.0};
      colors.emplace_back(std::nullopt, ColorEngine::hex(rgba), i == transparent ? 0.0 : 1.0, PaletteColorSpace::srgb);
    }
  } catch (const platform::ByteReader::OutOfBytes&) {
    // Unreachable after the size test; kept so that a short read stays this reader's error.
    throw ACTError(ACTError::invalidSize);
  }
  Palette palette(std::move(sourceName), std::move(colors));
  const auto count = static_cast<std::int64_t>(palette.colors.size());
  return ImportResult{std::move(palette), "ACT", count};
}

}  // namespace vantel::ACTImporter
