#include "vantel/core/importers/pal_importer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vantel/core/importers/internal/line_colors.hpp"
#include "vantel/core/importers/internal/line_reader.hpp"
#include "vantel/core/importers/internal/rgb_bytes.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::PALImporter {
namespace {

using platform::ByteReader;

constexpr std::string_view jascSignature = "JASC-PAL";
constexpr std::string_view jascVersion = "0100";
// The shortest colour line, "0 0 0" and its line end: a count beyond what
// the text could hold is not reserved for.
constexpr std::size_t shortestJASCLine = 6;
constexpr std::uint16_t riffVersion = 0x0300;
constexpr std::size_t riffEntrySize = 4;  // red, green, blue, flags

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of at most `limit`, the whole text.
std::optional<std::uint32_t> decimal(std::string_view text, std::uint32_t limit) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Three values from 0 to 255 separated by blanks; anything after the third
// (some writers add an opacity or a comment) is not read. One pass over the
// characters, as this runs for every line of the file.
std::optional<RGBBytes> jascColor(std::string_view line) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  RGBBytes rgb;
  std::size_t i = 0;
  for (std::uint8_t& channel : rgb) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    unsigned value = 0;
    for (; i < line.size() && isDigit(line[i]); ++i) {
      value = value * 10 + static_cast<unsigned>(line[i] - '0');
      if (value > 255) return std::nullopt;
    }
    if (i == start || (i < line.size() && !isBlank(line[i]))) return std::nullopt;
    channel = static_cast<std::uint8_t>(value);
  }
  return rgb;
}

ImportResult jascPalette(std::string_view text, std::string sourceName, const ImportOptions& options) {
  LineReader lines(text);
  std::string_view line;
  lines.next(line);  // the signature, already matched
  if (!lines.next(line)) throw PALError(PALError::truncatedData);
  if (withoutBlanks(line) != jascVersion) throw PALError(PALError::unsupportedVersion);
  if (!lines.next(line)) throw PALError(PALError::truncatedData);
  const auto count = decimal(withoutBlanks(line), UINT32_MAX);
  if (!count) throw PALError(PALError::invalidColorCount);

  // The bytes first, in a list sized for what the text could hold, then the
  // colours, as many as were read.
  std::vector<RGBBytes> kept;
  kept.reserve(std::min({std::size_t{*count}, lines.rest().size() / shortestJASCLine + 1, options.maximumColors}));
  for (std::uint32_t read = 0; read < *count;) {
    if (!lines.next(line)) throw PALError(PALError::truncatedData);
    if (withoutBlanks(line).empty()) continue;
    const auto rgb = jascColor(line);
    if (!rgb) throw PALError(PALError::invalidColor);
    if (kept.size() < options.maximumColors) kept.push_back(*rgb);
    ++read;
  }
  ImportResult result{Palette(std::move(sourceName)), "PAL", static_cast<std::int64_t>(*count)};
  return withColors(
      std::move(result), kept, [](const RGBBytes& rgb) { return rgbColor(rgb); }, options);
}

bool isRIFFPalette(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
         std::equal(bytes.begin() + 8, bytes.begin() + 12, "PAL ");
}

// The chunks after the form type, each padded to an even size; the palette
// is the first "data" chunk. The declared form size may run past the file
// (some writers leave it 0 or wrong), so the file's end bounds the walk.
ImportResult riffPalette(std::span<const std::uint8_t> bytes, std::string sourceName, const ImportOptions& options) {
  ByteReader reader(bytes.subspan(12));
  try {
    for (;;) {
      if (reader.remaining() < 8) throw PALError(PALError::truncatedData);
      const auto id = reader.bytes(4);
      const std::uint32_t size = reader.readU32le();
      const auto body = reader.bytes(size);
      if (!std::equal(id.begin(), id.end(), "data")) {
        if (size % 2 == 1) reader.skip(1);  // a pad byte the file may lack at its end
        continue;
      }
      ByteReader data(body);
      if (data.readU16le() != riffVersion) throw PALError(PALError::unsupportedVersion);
      const std::uint16_t count = data.readU16le();
      if (count > data.remaining() / riffEntrySize) throw PALError(PALError::truncatedData);
      std::vector<RGBBytes> kept(std::min(std::size_t{count}, options.maximumColors));
      for (RGBBytes& rgb : kept) {
        const auto entry = data.bytes(riffEntrySize);
        rgb = {entry[0], entry[1], entry[2]};
      }
      ImportResult result{Palette(std::move(sourceName)), "PAL", count};
      return withColors(
          std::move(result), kept, [](const RGBBytes& rgb) { return rgbColor(rgb); }, options);
    }
  } catch (const ByteReader::OutOfBytes&) {
    throw PALError(PALError::truncatedData);
  }
}

}  // namespace

const char* PALError::what() const noexcept {
  switch (value) {
    case invalidHeader: return "PAL file is neither a JASC-PAL text nor a RIFF PAL file.";
    case unsupportedVersion: return "Unsupported PAL file version.";
    case invalidColorCount: return "PAL color count is not a number.";
    case invalidColor: return "PAL color line is not three values from 0 to 255.";
    case truncatedData: return "PAL file is truncated or corrupt.";
  }
  return "PAL file is truncated or corrupt.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  if (isRIFFPalette(data)) return riffPalette(data, std::move(sourceName), options);
  const std::string_view text = fileText(data);
  LineReader lines(text);
  std::string_view first;
  if (!lines.next(first) || withoutBlanks(first) != jascSignature) throw PALError(PALError::invalidHeader);
  return jascPalette(text, std::move(sourceName), options);
}

}  // namespace vantel::PALImporter
