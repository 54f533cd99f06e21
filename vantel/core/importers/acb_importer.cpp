#include "vantel/core/importers/acb_importer.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/lab_palette_color.hpp"
#include "vantel/core/importers/internal/line_reader.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ACBImporter {
namespace {

using platform::ByteReader;

constexpr std::string_view signature = "8BCB";
constexpr std::size_t codeSize = 6;  // the catalogue code of each colour, not shown
constexpr std::size_t lengthSize = 4;

enum class Space : std::uint16_t { rgb = 0, cmyk = 2, lab = 7 };

std::size_t componentCount(Space space) { return space == Space::cmyk ? 4 : 3; }

// A string as the books store it: a 32-bit count of UTF-16 units, then the
// units, without a closing zero. Photoshop's own books write texts to be
// translated as "$$$/key=Text"; the text after "=" is what they show.
std::string readText(ByteReader& reader, std::u16string& units) {
  const std::uint32_t count = reader.readU32be();
  if (count > reader.remaining() / 2) throw ByteReader::OutOfBytes();
  const auto bytes = reader.bytes(std::size_t{count} * 2);
  units.clear();
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]));
  std::string text = platform::unicode::fromUTF16(units);
  if (text.starts_with("$$$/")) {
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) text.erase(0, equals + 1);
  }
  // The books spell the registered and copyright signs "^R" and "^C".
  for (const auto& [escape, sign] : {std::pair{"^R", "\u00AE"}, std::pair{"^C", "\u00A9"}})
    for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + 2))
      text.replace(at, 2, sign);
  return text;
}

std::optional<std::string> nameOf(std::string_view prefix, std::string_view name, std::string_view postfix) {
  std::string whole;
  whole.reserve(prefix.size() + name.size() + postfix.size());
  whole.append(prefix).append(name).append(postfix);
  const std::string_view trimmed = withoutBlanks(whole);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// The books fill the last places of a picker page with entries that have
// no name and a blank code; they are no colours.
bool isPlaceholder(std::string_view name, std::span<const std::uint8_t> code) {
  return withoutBlanks(name).empty() &&
         std::all_of(code.begin(), code.end(), [](std::uint8_t byte) { return byte == ' ' || byte == 0; });
}

// Components are bytes: RGB as they are; CMYK as the paper left (255 is no
// ink); Lab with L scaled to 0...255 and a, b offset by 128.
std::optional<PaletteColor> colorOf(Space space, std::span<const std::uint8_t> c, std::optional<std::string> name) {
  switch (space) {
    case Space::rgb: {
      const ColorEngine::RGBA rgba{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0};
      return PaletteColor(std::move(name), ColorEngine::hex(rgba), 1.0, PaletteColorSpace::srgb);
    }
    case Space::cmyk: {
      const double paper = c[3] / 255.0;
      const ColorEngine::RGBA rgba{c[0] / 255.0 * paper, c[1] / 255.0 * paper, c[2] / 255.0 * paper, 1.0};
      return PaletteColor(std::move(name), ColorEngine::hex(rgba), 1.0, PaletteColorSpace::srgb);
    }
    case Space::lab: return ColorEngine::labPaletteColor(c[0] / 2.55, c[1] - 128.0, c[2] - 128.0, std::move(name));
  }
  return std::nullopt;
}

}  // namespace

const char* ACBError::what() const noexcept {
  switch (value) {
    case invalidHeader: return "Invalid ACB file header.";
    case unsupportedColorSpace: return "Unsupported ACB color space.";
    case truncatedData: return "ACB file is truncated or corrupt.";
  }
  return "ACB file is truncated or corrupt.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  ByteReader reader(data);
  std::vector<PaletteColor> colors;
  std::size_t count = 0;
  std::string title;
  try {
    const auto magic = reader.take(signature.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), signature.begin())) throw ACBError(ACBError::invalidHeader);
    reader.bytes(4);  // version and book id, not used
    std::u16string units;
    title = readText(reader, units);
    const std::string prefix = readText(reader, units);
    const std::string postfix = readText(reader, units);
    readText(reader, units);  // the description
    const std::size_t entries = reader.readU16be();
    reader.bytes(4);  // page size and page key, which lay out Photoshop's picker
    const std::uint16_t spaceValue = reader.readU16be();
    if (spaceValue != 0 && spaceValue != 2 && spaceValue != 7) throw ACBError(ACBError::unsupportedColorSpace);
    const auto space = static_cast<Space>(spaceValue);
    const std::size_t components = componentCount(space);
    if (entries > reader.remaining() / (lengthSize + codeSize + components)) throw ByteReader::OutOfBytes();
    colors.reserve(std::min(entries, options.maximumColors));
    for (std::size_t i = 0; i < entries; ++i) {
      const std::string name = readText(reader, units);
      const auto code = reader.bytes(codeSize);
      const auto values = reader.bytes(components);
      if (isPlaceholder(name, code)) continue;
      ++count;
      if (colors.size() < options.maximumColors)
        if (auto color = colorOf(space, values, nameOf(prefix, name, postfix))) colors.push_back(std::move(*color));
    }
    // What may follow ("spflspot" or "spflproc", spot or process) is not used.
  } catch (const ByteReader::OutOfBytes&) {
    throw ACBError(ACBError::truncatedData);
  }
  const std::string_view trimmedTitle = withoutBlanks(title);
  if (!trimmedTitle.empty()) sourceName = std::string(trimmedTitle);
  Palette palette(std::move(sourceName), std::move(colors));
  return ImportResult{std::move(palette), "ACB", static_cast<std::int64_t>(count)};
}

}  // namespace vantel::ACBImporter
