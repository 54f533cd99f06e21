#include "vantel/core/importers/hex_importer.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vantel/core/importers/internal/line_colors.hpp"
#include "vantel/core/importers/internal/line_reader.hpp"
#include "vantel/core/importers/internal/rgb_bytes.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::HEXImporter {
namespace {

constexpr std::size_t shortestLine = 7;  // "rrggbb" and its end

// The colour of a line that is not blank, as the number its digits spell.
std::uint32_t lineColor(std::string_view line) {
  if (line.starts_with('#')) line.remove_prefix(1);
  const auto rgb = hexNumber<3>(line);
  if (!rgb) throw HEXError(HEXError::invalidColorLine);
  return *rgb;
}

// Calls `onColor` with each colour in file order.
template <typename OnColor>
void walk(std::string_view text, OnColor&& onColor) {
  LineReader lines(text);
  std::string_view line;
  while (lines.next(line)) {
    line = withoutBlanks(line);
    if (!line.empty()) onColor(lineColor(line));
  }
}

}  // namespace

const char* HEXError::what() const noexcept {
  switch (value) {
    case invalidColorLine: return "HEX palette line is not a six-digit hex color.";
    case noColors: return "HEX palette holds no colors.";
  }
  return "HEX palette line is not a six-digit hex color.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  const std::string_view text = fileText(data);
  std::size_t count = 0;
  const std::vector<std::uint32_t> kept = keptLines<std::uint32_t>(
      text, shortestLine, [&](auto&& onLine) { walk(text, onLine); }, options.maximumColors, count);
  if (count == 0) throw HEXError(HEXError::noColors);
  ImportResult result{Palette(std::move(sourceName)), "HEX", static_cast<std::int64_t>(count)};
  return withColors(
      std::move(result), kept, [](std::uint32_t rgb) { return rgbColor(rgbOf(rgb)); }, options);
}

}  // namespace vantel::HEXImporter
