#include "vantel/core/exporters/hex_writer.hpp"

#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::PaletteWriters {

platform::Data hexData(const Palette& palette) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(7 * palette.colors.size());
  for (const PaletteColor& color : palette.colors) {
    const auto bytes = ExportText::bytes(ExportText::srgb(color));
    for (std::size_t i = 0; i < 3; ++i) {
      out += digits[bytes[i] >> 4];
      out += digits[bytes[i] & 15];
    }
    out += '\n';
  }
  return platform::Data(out.begin(), out.end());
}

}  // namespace vantel::PaletteWriters
