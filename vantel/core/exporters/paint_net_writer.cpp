#include "vantel/core/exporters/paint_net_writer.hpp"

#include <charconv>

#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::PaletteWriters {

platform::Data paintNETData(const Palette& palette) {
  static constexpr char digits[] = "0123456789ABCDEF";
  char count[24];
  const auto countEnd = std::to_chars(count, count + sizeof count, palette.colors.size()).ptr;
  std::string out =
      ";paint.net Palette File\r\n;Palette Name: " + ExportText::singleLine(palette.name, palette.name.size()) +
      "\r\n;Colors: " + std::string(count, countEnd) + "\r\n";
  for (const PaletteColor& color : palette.colors) {
    const auto [r, g, b, a] = ExportText::bytes(ExportText::srgb(color));
    for (const std::uint8_t byte : {a, r, g, b}) {
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
    out += "\r\n";
  }
  return platform::Data(out.begin(), out.end());
}

}  // namespace vantel::PaletteWriters
