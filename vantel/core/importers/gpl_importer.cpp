#include "vantel/core/importers/gpl_importer.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/importers/internal/line_reader.hpp"
#include "vantel/core/importers/internal/handed_colors.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::GPLImporter {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view signature = "GIMP Palette";
constexpr std::string_view nameKey = "Name:";
// Aseprite's extension: with "Channels: RGBA" a colour line may carry an
// opacity after its three channels.
constexpr std::string_view channelsKey = "Channels:";
// GIMP's word for a colour without a name.
constexpr std::string_view untitled = "Untitled";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view withoutLeadingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimmed(std::string_view text) {
  text = withoutLeadingBlanks(text);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal integer with an optional sign at the front of `text`, clamped to
// 0...255 and consumed; it must end at a blank or the end of the line. The
// value stops growing once past 255, so no number of digits overflows it.
std::optional<std::uint8_t> channel(std::string_view& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  const char* const digits = p;
  unsigned value = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p)
    if (value <= 255) value = value * 10 + static_cast<unsigned>(*p - '0');
  if (p == digits || (p != end && !isBlank(*p))) return std::nullopt;
  text = std::string_view(p, static_cast<std::size_t>(end - p));
  if (negative) return 0;
  return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

struct ColorLine {
  std::uint8_t channels[3];
  std::uint8_t alpha = 255;
  std::string_view name;
};

// Three channels (four with an opacity) separated by blanks, then the name.
// Blank lines, comments and the other keywords are no colour lines.
std::optional<ColorLine> colorLine(std::string_view line, bool withAlpha) {
  ColorLine color;
  for (std::uint8_t& value : color.channels) {
    line = withoutLeadingBlanks(line);
    const auto read = channel(line);
    if (!read) return std::nullopt;
    value = *read;
  }
  if (withAlpha) {
    std::string_view rest = withoutLeadingBlanks(line);
    if (const auto alpha = channel(rest)) {
      color.alpha = *alpha;
      line = rest;
    }
  }
  color.name = trimmed(line);
  return color;
}

// Calls `onColor` for every colour line in order; gives the first `Name:`
// line's text, trimmed.
template <typename OnColor>
std::optional<std::string_view> walk(std::string_view body, OnColor&& onColor) {
  std::optional<std::string_view> name;
  bool withAlpha = false;
  LineReader lines(body);
  std::string_view line;
  while (lines.next(line)) {
    if (line.starts_with(nameKey)) {
      if (!name) name = trimmed(line.substr(nameKey.size()));
    } else if (line.starts_with(channelsKey)) {
      withAlpha = trimmed(line.substr(channelsKey.size())) == "RGBA";
    } else if (const auto color = colorLine(line, withAlpha)) {
      onColor(*color);
    }
  }
  return name;
}

std::optional<std::string> colorName(const ColorLine& line) {
  if (line.name.empty() || line.name == untitled) return std::nullopt;
  return platform::unicode::repairedUTF8(line.name);
}

std::string hexText(const ColorLine& line) {
  return ColorEngine::hex({line.channels[0] / 255.0, line.channels[1] / 255.0, line.channels[2] / 255.0, 1.0});
}

}  // namespace

const char* GPLError::what() const noexcept {
  switch (value) {
    case invalidHeader: return "Invalid GPL file header.";
  }
  return "Invalid GPL file header.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  return importPalette(data, std::move(sourceName), ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  LineReader lines(text);
  std::string_view header;
  if (!lines.next(header) || !header.starts_with(signature)) throw GPLError(GPLError::invalidHeader);
  const std::string_view body = lines.rest();

  // Counting the colour lines first lets the list be allocated once, so the
  // import never holds a grown list beside its old copy, or lets the
  // colours be handed to a stream, after the name, as they are made.
  std::size_t count = 0;
  const auto name = walk(body, [&](const ColorLine&) { ++count; });
  if (name && !name->empty()) sourceName = platform::unicode::repairedUTF8(*name);
  const std::size_t kept = std::min(count, options.maximumColors);
  auto color = [](const ColorLine& line) {
    return PaletteColor(colorName(line), hexText(line), line.alpha / 255.0, PaletteColorSpace::srgb);
  };
  ImportResult result{Palette(std::move(sourceName)), "GPL", static_cast<std::int64_t>(count)};
  return withColors(
      std::move(result), kept,
      [&](auto&& onColor) {
        std::size_t made = 0;
        walk(body, [&](const ColorLine& line) {
          if (made++ < kept) onColor(color(line));
        });
      },
      options);
}

}  // namespace vantel::GPLImporter
