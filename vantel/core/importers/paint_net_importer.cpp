#include "vantel/core/importers/paint_net_importer.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/core/importers/internal/line_colors.hpp"
#include "vantel/core/importers/internal/line_reader.hpp"
#include "vantel/core/importers/internal/rgb_bytes.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaintNETImporter {
namespace {

constexpr std::string_view headerText = "paint.net palette file";
constexpr std::string_view nameKey = "palette name:";
constexpr std::size_t shortestLine = 9;  // "AARRGGBB" and its end

// Whether `text` begins with `prefix`, ASCII letters compared in any case.
bool startsWithInAnyCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t); });
}

// Opacity, red, green and blue, from the highest byte down.
using ColorLine = std::uint32_t;

// Calls `onColor` with each colour line in file order; gives the first name
// comment's text, trimmed.
template <typename OnColor>
std::optional<std::string_view> walk(std::string_view text, OnColor&& onColor) {
  std::optional<std::string_view> name;
  LineReader lines(text);
  std::string_view line;
  while (lines.next(line)) {
    line = withoutBlanks(line);
    if (line.starts_with(';')) {
      const std::string_view comment = withoutBlanks(line.substr(1));
      if (!name && startsWithInAnyCase(comment, nameKey)) name = withoutBlanks(comment.substr(nameKey.size()));
    } else if (const auto argb = hexNumber<4>(line)) {
      onColor(*argb);
    }
  }
  return name;
}

}  // namespace

const char* PaintNETError::what() const noexcept {
  switch (value) {
    case noColors: return "Paint.NET palette holds no AARRGGBB color lines.";
  }
  return "Paint.NET palette holds no AARRGGBB color lines.";
}

bool hasHeader(std::string_view text) {
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  if (!text.starts_with(';')) return false;
  text.remove_prefix(1);
  return startsWithInAnyCase(withoutBlanks(text), headerText);
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  const std::string_view text = fileText(data);
  std::optional<std::string_view> name;
  std::size_t count = 0;
  const std::vector<ColorLine> kept = keptLines<ColorLine>(
      text, shortestLine, [&](auto&& onLine) { name = walk(text, onLine); }, options.maximumColors, count);
  if (count == 0) throw PaintNETError(PaintNETError::noColors);
  if (name && !name->empty()) sourceName = platform::unicode::repairedUTF8(*name);
  ImportResult result{Palette(std::move(sourceName)), "Paint.NET", static_cast<std::int64_t>(count)};
  return withColors(
      std::move(result), kept, [](ColorLine line) { return rgbColor(rgbOf(line), (line >> 24) / 255.0); }, options);
}

}  // namespace vantel::PaintNETImporter
