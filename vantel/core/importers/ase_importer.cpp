#include "vantel/core/importers/ase_importer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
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
constexpr std::uint16_t groupStart = 0xC001;
constexpr std::uint16_t groupEnd = 0xC002;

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

namespace {

// One colour entry as stored: its name's UTF-16 units (big-endian, without
// the closing zero), and its model's values.
struct ColorBlock {
  std::span<const std::uint8_t> name;
  enum class Model { rgb, gray, cmyk, lab } model;
  double components[4];
};

// Nothing for an entry that cannot be read or is in a model the options
// skip.
std::optional<ColorBlock> readColorBlock(std::span<const std::uint8_t> body, const ImportOptions& options) {
  platform::ByteReader reader(body);
  // The declared length (in UTF-16 units, its closing zero included) says
  // where the model starts; the name shown ends at its first zero unit.
  const auto nameUnits = reader.u16be();
  if (!nameUnits) return std::nullopt;
  const auto nameBytes = reader.take(std::size_t{*nameUnits} * 2);
  if (!nameBytes) return std::nullopt;
  std::size_t shown = 0;
  while (shown + 1 < nameBytes->size() && ((*nameBytes)[shown] | (*nameBytes)[shown + 1]) != 0) shown += 2;
  ColorBlock block{nameBytes->subspan(0, shown), ColorBlock::Model::rgb, {}};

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

  std::size_t count;
  if (kind == "RGB") {
    count = 3;
  } else if (options.convertLab && kind == "LAB") {
    block.model = ColorBlock::Model::lab;
    count = 3;
  } else if (kind == "Gray") {
    block.model = ColorBlock::Model::gray;
    count = 1;
  } else if (kind == "CMYK") {
    block.model = ColorBlock::Model::cmyk;
    count = 4;
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto component = reader.f32be();
    if (!component) return std::nullopt;
    block.components[i] = static_cast<double>(*component);
  }
  return block;
}

// The sRGB values of an RGB, Gray or CMYK entry; nothing for values no hex
// text can hold, which skip the entry as an unknown model does.
std::optional<ColorEngine::RGBA> rgbaOf(const ColorBlock& block) {
  const double* c = block.components;
  ColorEngine::RGBA rgba{0, 0, 0, 1.0};
  switch (block.model) {
    case ColorBlock::Model::rgb: rgba = {c[0], c[1], c[2], 1.0}; break;
    case ColorBlock::Model::gray: rgba = {c[0], c[0], c[0], 1.0}; break;
    case ColorBlock::Model::cmyk: {
      const double k = 1 - c[3];
      rgba = {(1 - c[0]) * k, (1 - c[1]) * k, (1 - c[2]) * k, 1.0};
      break;
    }
    case ColorBlock::Model::lab: return std::nullopt;
  }
  if (!printable(rgba.r) || !printable(rgba.g) || !printable(rgba.b)) return std::nullopt;
  return rgba;
}

// The format stores L from 0 to 1 and a, b as they are.
double labLightness(const ColorBlock& block) { return block.components[0] * 100; }

// Whether the entry gives a colour, without making it.
bool givesColor(const ColorBlock& block) {
  if (block.model == ColorBlock::Model::lab)
    return std::isfinite(labLightness(block)) && std::isfinite(block.components[1]) &&
           std::isfinite(block.components[2]);
  return rgbaOf(block).has_value();
}

std::optional<PaletteColor> colorOf(const ColorBlock& block) {
  std::u16string units;
  units.reserve(block.name.size() / 2);
  for (std::size_t i = 0; i + 1 < block.name.size(); i += 2)
    units.push_back(static_cast<char16_t>(block.name[i] << 8 | block.name[i + 1]));
  std::optional<std::string> name;
  if (!units.empty()) name = platform::unicode::fromUTF16(units);
  if (block.model == ColorBlock::Model::lab)
    return ColorEngine::labPaletteColor(labLightness(block), block.components[1], block.components[2], std::move(name));
  const auto rgba = rgbaOf(block);
  if (!rgba) return std::nullopt;
  return PaletteColor(std::move(name), ColorEngine::hex(*rgba), 1.0, PaletteColorSpace::srgb);
}

}  // namespace

std::optional<PaletteColor> parseColorBlock(std::span<const std::uint8_t> body, const ImportOptions& options) {
  const auto block = readColorBlock(body, options);
  return block ? colorOf(*block) : std::nullopt;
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
  std::int64_t count = 0, groups = 0, grouped = 0, pastCount = 0;
  try {
    const auto signature = reader.bytes(4);
    if (std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()) != "ASEF")
      throw ASEError(ASEError::invalidHeader);
    reader.bytes(4);  // the version is not examined
    const std::uint32_t blockCount = reader.readU32be();

    // Counting the colour entries first lets the list be allocated once, so
    // the import never holds a grown list beside its old copy.
    colors.reserve(std::min(countColorEntries(reader, blockCount), options.maximumColors));
    bool inGroup = false;
    std::int64_t countAtGroupStart = 0;
    const auto endGroup = [&] {
      if (inGroup && count > countAtGroupStart) {
        ++groups;
        grouped += count - countAtGroupStart;
      }
      inGroup = false;
    };
    std::uint32_t processed = 0;
    for (; !reader.atEnd() && processed < blockCount; ++processed) {
      const std::uint16_t type = reader.readU16be();
      const std::uint32_t length = reader.readU32be();
      const auto body = reader.bytes(length);  // checked against what remains
      if (type == groupStart || type == groupEnd) {
        endGroup();
        inGroup = type == groupStart;
        countAtGroupStart = count;
      }
      if (type != colorEntry) continue;
      const auto block = readColorBlock(body, options);
      if (!block) continue;
      // Past the colours kept, an entry is only counted: nothing is made.
      if (colors.size() < options.maximumColors) {
        if (auto color = colorOf(*block)) {
          colors.push_back(std::move(*color));
          ++count;
        }
      } else {
        count += givesColor(*block);
      }
    }
    endGroup();
    // Readers stop at the declared count; entries past it are only counted,
    // so that a file whose count is wrong can be told from an empty one.
    if (processed == blockCount)
      pastCount = static_cast<std::int64_t>(countColorEntries(reader, std::numeric_limits<std::uint32_t>::max()));
  } catch (const platform::ByteReader::OutOfBytes&) {
    throw ASEError(ASEError::truncatedData);
  }

  Palette palette(std::move(sourceName), std::move(colors));
  return ImportResult{std::move(palette), "ASE", count, groups, grouped, pastCount};
}

}  // namespace vantel::ASEImporter
