#include "vantel/core/exporters/aco_writer.hpp"

#include <cmath>
#include <cstdint>

#include "vantel/core/exporters/internal/big_endian_writer.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/palette_write_error.hpp"

namespace vantel::PaletteWriters {
namespace {

constexpr std::uint16_t rgbSpace = 0;
// The section's colour count has 16 bits.
constexpr std::size_t maximumColors = 0xFFFF;
// Far more than Photoshop shows; keeps a hostile name from growing the file.
constexpr std::size_t maximumNameUnits = 0xFFFE;

// A channel in 16 bits: its byte times 257, so 255 is 65535 and the byte
// comes back exactly by either division or the high byte.
std::uint16_t channel(double component) {
  const double byte = std::round(component * 255);
  return static_cast<std::uint16_t>((byte < 0 ? 0 : byte > 255 ? 255 : byte) * 257);
}

void writeColor(BigEndianWriter& out, const PaletteColor& color) {
  const ColorEngine::RGBA c = ExportText::srgb(color);
  out.u16(rgbSpace);
  out.u16(channel(c.r));
  out.u16(channel(c.g));
  out.u16(channel(c.b));
  out.u16(0);
}

}  // namespace

platform::Data acoData(const Palette& palette) {
  if (palette.colors.size() > maximumColors) throw WriteError("Photoshop swatches hold at most 65535 colours.");
  const auto count = static_cast<std::uint16_t>(palette.colors.size());
  BigEndianWriter out;
  out.u16(1);
  out.u16(count);
  for (const PaletteColor& color : palette.colors) writeColor(out, color);
  out.u16(2);
  out.u16(count);
  for (const PaletteColor& color : palette.colors) {
    writeColor(out, color);
    const std::u16string units = nameUnits(color.name.value_or(""), maximumNameUnits);
    out.u32(static_cast<std::uint32_t>(units.size() + 1));
    out.units(units);
    out.u16(0);
  }
  return out.take();
}

}  // namespace vantel::PaletteWriters
