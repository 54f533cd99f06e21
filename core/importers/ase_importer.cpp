#include "vantel/core/importers/ase_importer.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/lab_palette_color.hpp"
#include "vantel/core/importers/internal/ase_color_block.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ASEImporter {
namespace {

constexpr std::uint16_t colorEntry = 0x0001;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A channel that the hex form can print: finite, and 255 times it within
// the 64-bit range.
bool printable(double channel) { return std::isfinite(channel) && std::fabs(channel * 255) < 9.2e18; }

// The number of colour-entry blocks the import will walk, at most; blocks
// need six bytes each, so this is bounded by the data, not the declared count.
std::size_t countColorEntries(platform::ByteReader reader, std::uint32_t blockCount) {
  std::size_t entries = 0;
  for (std::uint32_t processed = 0; !reader.atEnd() && processed < blockCount; ++processed) {
    const auto type = reader.u16be();
    const auto length = reader.u32be();
    if (!type || !length || !reader.skip(*length)) break;
    entries += *type == colorEntry;
  }
  return entries;
}

}  // namespace

const char* ASEError::what() const noexcept {
  switch (value) {
    case invalidHeader: return "Invalid ASE file header.";
    case unsupportedBlock: return "Unsupported ASE block type.";
    case truncatedData: return "ASE file is truncated or corrupt.";
  }
  return "ASE file is truncated or corrupt.";
}

std::optional<PaletteColor> parseColorBlock(std::span<const std::uint8_t> body) {
  return parseColorBlock(body, ImportOptions{});
}

std::optional<PaletteColor> parseColorBlock(std::span<const std::uint8_t> body, const ImportOptions& options) {
  platform::ByteReader reader(body);
  if (!reader.skip(2)) return std::nullopt;  // the name length is not used

  std::u16string units;
  for (;;) {
    const auto unit = reader.u16be();
    if (!unit) return std::nullopt;  // no zero unit: the entry is unreadable
    if (*unit == 0) break;
    units.push_back(static_cast<char16_t>(*unit));
  }
  const std::string name = platform::unicode::fromUTF16(units);

  const auto modelBytes = reader.take(4);
  if (!modelBytes) return std::nullopt;
  std::string model;
  for (const std::uint8_t byte : *modelBytes) {
    if (byte >= 0x80) {
      model.clear();
      break;
    }
    model += static_cast<char>(byte);
  }
  const std::string_view kind = trimmed(model);

  const bool lab = options.convertLab && kind == "LAB";
  std::size_t count;
  if (kind == "RGB" || lab)
    count = 3;
  else if (kind == "Gray")
    count = 1;
  else if (kind == "CMYK")
    count = 4;
  else
    return std::nullopt;
  double components[4];
  for (std::size_t i = 0; i < count; ++i) {
    const auto component = reader.f32be();
    if (!component) return std::nullopt;
    components[i] = static_cast<double>(*component);
  }

  std::optional<std::string> colorName;
  if (!name.empty()) colorName = name;
  // The format stores L from 0 to 1 and a, b as they are.
  if (lab) return ColorEngine::labPaletteColor(components[0] * 100, components[1], components[2], std::move(colorName));

  ColorEngine::RGBA rgba{0, 0, 0, 1.0};
  if (count == 3) {
    rgba.r = components[0];
    rgba.g = components[1];
    rgba.b = components[2];
  } else if (count == 1) {
    rgba.r = rgba.g = rgba.b = components[0];
  } else {
    const double k = 1 - components[3];
    rgba.r = (1 - components[0]) * k;
    rgba.g = (1 - components[1]) * k;
    rgba.b = (1 - components[2]) * k;
  }
  // Values no hex text can hold skip the entry, as an unknown model does.
  if (!printable(rgba.r) || !printable(rgba.g) || !printable(rgba.b)) return std::nullopt;
  return PaletteColor(std::move(colorName), ColorEngine::hex(rgba), 1.0, PaletteColorSpace::srgb);
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  return importPalette(data, std::move(sourceName), ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  if (data.size() < 12) throw ASEError(ASEError::truncatedData);
  platform::ByteReader reader(data);
  std::vector<PaletteColor> colors;
  std::int64_t count = 0;
  try {
    const auto signature = reader.bytes(4);
    if (std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()) != "ASEF")
      throw ASEError(ASEError::invalidHeader);
    reader.bytes(4);  // the version is not examined
    const std::uint32_t blockCount = reader.readU32be();

    // Counting the colour entries first lets the list be allocated once, so
    // the import never holds a grown list beside its old copy.
    colors.reserve(std::min(countColorEntries(reader, blockCount), options.maximumColors));
    for (std::uint32_t processed = 0; !reader.atEnd() && processed < blockCount; ++processed) {
      const std::uint16_t type = reader.readU16be();
      const std::uint32_t length = reader.readU32be();
      const auto body = reader.bytes(length);  // checked against what remains
      if (type == colorEntry)
        if (auto color = parseColorBlock(body, options)) {
          if (colors.size() < options.maximumColors) colors.push_back(std::move(*color));
          ++count;
        }
    }
  } catch (const platform::ByteReader::OutOfBytes&) {
    throw ASEError(ASEError::truncatedData);
  }

  Palette palette(std::move(sourceName), std::move(colors));
  return ImportResult{std::move(palette), "ASE", count};
}

}  // namespace vantel::ASEImporter
