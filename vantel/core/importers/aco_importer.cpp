#include "vantel/core/importers/aco_importer.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/lab_palette_color.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ACOImporter {
namespace {

using platform::ByteReader;

// A swatch as stored: its colour space, four 16-bit values, and in a
// version 2 section the bytes of its UTF-16 name.
struct Swatch {
  std::uint16_t space = 0;
  std::array<std::uint16_t, 4> values{};
  std::span<const std::uint8_t> name;
};

// A section's swatches; `OutOfBytes` when it ends early. The declared count
// is checked against what remains before anything is reserved.
std::vector<Swatch> readSection(ByteReader& reader, bool named) {
  const std::uint16_t count = reader.readU16be();
  const std::size_t leastSize = named ? 14 : 10;  // five values, and a name length
  if (count > reader.remaining() / leastSize) throw ByteReader::OutOfBytes();
  std::vector<Swatch> swatches(count);
  for (Swatch& swatch : swatches) {
    swatch.space = reader.readU16be();
    for (std::uint16_t& value : swatch.values) value = reader.readU16be();
    if (named) {
      // The length counts UTF-16 units, the closing zero among them.
      const std::uint32_t units = reader.readU32be();
      if (units > reader.remaining() / 2) throw ByteReader::OutOfBytes();
      swatch.name = reader.bytes(std::size_t{units} * 2);
    }
  }
  return swatches;
}

// The version 2 section that may follow a version 1 one, when it is there
// and whole.
std::optional<std::vector<Swatch>> namedSection(ByteReader reader) {
  try {
    if (reader.readU16be() != 2) return std::nullopt;
    return readSection(reader, true);
  } catch (const ByteReader::OutOfBytes&) {
    return std::nullopt;
  }
}

// The name up to its first zero unit; nothing when that leaves it empty.
std::optional<std::string> decodedName(std::span<const std::uint8_t> bytes, std::u16string& units) {
  units.clear();
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
    if (unit == 0) break;
    units.push_back(unit);
  }
  if (units.empty()) return std::nullopt;
  return platform::unicode::fromUTF16(units);
}

// Hue, saturation and brightness from 0 to 1 as red, green and blue.
ColorEngine::RGBA rgbFromHSB(double hue, double saturation, double brightness) {
  const double sector = std::fmod(hue * 6, 6);  // a full turn is red again
  const int index = static_cast<int>(sector);
  const double f = sector - index;
  const double p = brightness * (1 - saturation);
  const double q = brightness * (1 - saturation * f);
  const double t = brightness * (1 - saturation * (1 - f));
  switch (index) {
    case 0: return {brightness, t, p, 1.0};
    case 1: return {q, brightness, p, 1.0};
    case 2: return {p, brightness, t, 1.0};
    case 3: return {p, q, brightness, 1.0};
    case 4: return {t, p, brightness, 1.0};
    default: return {brightness, p, q, 1.0};
  }
}

std::optional<PaletteColor> paletteColor(const Swatch& swatch, std::optional<std::string> name) {
  const auto [w, x, y, z] = swatch.values;
  constexpr double full = 65535;
  ColorEngine::RGBA rgba{0, 0, 0, 1.0};
  switch (swatch.space) {
    case 0:  // RGB
      rgba = {w / full, x / full, y / full, 1.0};
      break;
    case 1:  // HSB, the hue's full range being one turn
      rgba = rgbFromHSB(w / full, x / full, y / full);
      break;
    case 2: {  // CMYK, stored as the paper left: 65535 is no ink
      const double paper = z / full;
      rgba = {w / full * paper, x / full * paper, y / full * paper, 1.0};
      break;
    }
    case 7:  // Lab: L from 0 to 10000, a and b signed hundredths. Always
             // converted: a swatch this reader can show is never dropped.
      return ColorEngine::labPaletteColor(w / 100.0, static_cast<std::int16_t>(x) / 100.0,
                                          static_cast<std::int16_t>(y) / 100.0, std::move(name));
    case 8:  // Grayscale: the amount of black ink, 10000 being black
      rgba.r = rgba.g = rgba.b = 1 - w / 10000.0;
      break;
    default:  // catalogue colours (Pantone, Focoltone, Trumatch, Toyo, HKS...) and unknown spaces
      return std::nullopt;
  }
  return PaletteColor(std::move(name), ColorEngine::hex(rgba), 1.0, PaletteColorSpace::srgb);
}

}  // namespace

const char* ACOError::what() const noexcept {
  switch (value) {
    case invalidHeader: return "Invalid ACO file header.";
    case truncatedData: return "ACO file is truncated or corrupt.";
  }
  return "ACO file is truncated or corrupt.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  ByteReader reader(data);
  std::vector<Swatch> swatches;
  bool named = false;
  try {
    const std::uint16_t version = reader.readU16be();
    if (version != 1 && version != 2) throw ACOError(ACOError::invalidHeader);
    named = version == 2;
    swatches = readSection(reader, named);
    // Photoshop writes the same swatches again with names after the version
    // 1 section; one that ends early leaves the version 1 swatches.
    if (!named)
      if (auto second = namedSection(reader)) {
        swatches = std::move(*second);
        named = true;
      }
  } catch (const ByteReader::OutOfBytes&) {
    throw ACOError(ACOError::truncatedData);
  }

  std::vector<PaletteColor> colors;
  colors.reserve(swatches.size());
  std::u16string units;
  for (const Swatch& swatch : swatches) {
    std::optional<std::string> name;
    if (named) name = decodedName(swatch.name, units);
    if (auto color = paletteColor(swatch, std::move(name))) colors.push_back(std::move(*color));
  }

  Palette palette(std::move(sourceName), std::move(colors));
  const auto count = static_cast<std::int64_t>(palette.colors.size());
  return ImportResult{std::move(palette), "ACO", count};
}

}  // namespace vantel::ACOImporter
