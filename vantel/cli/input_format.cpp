#include "vantel/cli/input_format.hpp"

#include <algorithm>
#include <string_view>

#include "vantel/core/importers/paint_net_importer.hpp"

namespace vantel::cli {
namespace {

std::string_view text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Little-endian fields of a zip at `offset`, when they lie inside it.
std::optional<std::uint32_t> littleEndian(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = size; i > 0; --i) value = value << 8 | bytes[offset + i - 1];
  return value;
}

enum class ZipKind { none, krita, procreate, swatchBooker };

ZipKind kindOfEntry(std::string_view name) {
  if (name == "colorset.xml") return ZipKind::krita;
  if (name == "Swatches.json") return ZipKind::procreate;
  if (name == "swatchbook.xml") return ZipKind::swatchBooker;
  return ZipKind::none;
}

// The entry names from the central directory, which the end record points
// to; every offset and count is checked against the bytes there are.
ZipKind zipKind(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t endRecordSize = 22;
  constexpr std::size_t longestComment = 0xFFFF;
  if (bytes.size() < endRecordSize) return ZipKind::none;
  const std::size_t last = bytes.size() - endRecordSize;
  const std::size_t first = last > longestComment ? last - longestComment : 0;
  for (std::size_t end = last + 1; end-- > first;) {
    if (littleEndian(bytes, end, 4) != 0x06054b50u) continue;
    const auto entries = littleEndian(bytes, end + 10, 2);
    const auto directory = littleEndian(bytes, end + 16, 4);
    if (!entries || !directory) return ZipKind::none;
    std::size_t at = *directory;
    for (std::uint32_t i = 0; i < *entries; ++i) {
      if (littleEndian(bytes, at, 4) != 0x02014b50u) return ZipKind::none;
      const auto nameSize = littleEndian(bytes, at + 28, 2);
      const auto extraSize = littleEndian(bytes, at + 30, 2);
      const auto commentSize = littleEndian(bytes, at + 32, 2);
      constexpr std::size_t headerSize = 46;
      if (!nameSize || !extraSize || !commentSize || at + headerSize > bytes.size() ||
          *nameSize > bytes.size() - at - headerSize)
        return ZipKind::none;
      const ZipKind kind = kindOfEntry(text(bytes.subspan(at + headerSize, *nameSize)));
      if (kind != ZipKind::none) return kind;
      // Each step is at most 46 + 3 * 65535 bytes, so `at` cannot wrap.
      at += headerSize + *nameSize + *extraSize + *commentSize;
    }
    return ZipKind::none;
  }
  return ZipKind::none;
}

// A Scribus swatch file's root start tag among the first bytes, which
// begin with markup; the reader itself checks that it is the root.
bool isScribusRoot(std::string_view head) {
  constexpr std::string_view name = "<SCRIBUSCOLORS";
  const std::size_t at = head.find(name);
  if (at == std::string_view::npos || at + name.size() >= head.size()) return false;
  const char after = head[at + name.size()];
  return after == ' ' || after == '>' || after == '/' || after == '\t' || after == '\r' || after == '\n';
}

}  // namespace

std::optional<std::string> recognisedExtension(std::span<const std::uint8_t> bytes) {
  std::string_view head = text(bytes.first(std::min<std::size_t>(bytes.size(), 4096)));
  if (head.starts_with("ASEF")) return "ase";
  if (head.starts_with("8BCB")) return "acb";
  if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "PAL ") return "pal";
  if (head.starts_with("bplist00") || head.starts_with("\x04\x0bstreamtyped") ||
      head.starts_with("\x04\x0btypedstream"))
    return "clr";
  if (head.starts_with("PK\x03\x04")) {
    switch (zipKind(bytes)) {
      case ZipKind::krita: return "kpl";
      case ZipKind::procreate: return "swatches";
      case ZipKind::swatchBooker: return "sbz";
      case ZipKind::none: return std::nullopt;
    }
  }
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  if (head.starts_with("GIMP Palette")) return "gpl";
  if (head.starts_with("JASC-PAL")) return "pal";
  if (PaintNETImporter::hasHeader(head)) return "txt";
  const std::size_t start = head.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return std::nullopt;
  if (head[start] == '{' || head[start] == '[') return "color-palette";
  if (head[start] == '<' && head.find(":color-table") != std::string_view::npos) return "soc";
  if (head[start] == '<' && isScribusRoot(head)) return "xml";
  return std::nullopt;
}

}  // namespace vantel::cli
