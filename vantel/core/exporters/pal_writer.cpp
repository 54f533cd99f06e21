#include "vantel/core/exporters/pal_writer.hpp"

#include <charconv>

#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::PaletteWriters {
namespace {

void appendDecimal(std::string& out, std::size_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

platform::Data palData(const Palette& palette) {
  std::string out = "JASC-PAL\r\n0100\r\n";
  appendDecimal(out, palette.colors.size());
  out += "\r\n";
  for (const PaletteColor& color : palette.colors) {
    const auto bytes = ExportText::bytes(ExportText::srgb(color));
    for (std::size_t i = 0; i < 3; ++i) {
      if (i > 0) out += ' ';
      appendDecimal(out, bytes[i]);
    }
    out += "\r\n";
  }
  return platform::Data(out.begin(), out.end());
}

}  // namespace vantel::PaletteWriters
