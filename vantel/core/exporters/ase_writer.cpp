#include "vantel/core/exporters/ase_writer.hpp"

#include <cstdint>
#include <limits>

#include "vantel/core/exporters/internal/big_endian_writer.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/palette_write_error.hpp"

namespace vantel::PaletteWriters {
namespace {

constexpr std::uint16_t groupStart = 0xC001;
constexpr std::uint16_t groupEnd = 0xC002;
constexpr std::uint16_t colorEntry = 0x0001;
// Global, as Illustrator writes its own swatches: editing one changes it
// wherever it is used.
constexpr std::uint16_t globalColor = 0;
// The name length counts the terminating zero in 16 bits.
constexpr std::size_t maximumNameUnits = 0xFFFE;

// A name: its length in units with the zero, the units, the zero.
void writeName(BigEndianWriter& out, std::string_view name) {
  const std::u16string units = nameUnits(name, maximumNameUnits);
  out.u16(static_cast<std::uint16_t>(units.size() + 1));
  out.units(units);
  out.u16(0);
}

// A block: type, body length, body; the length is filled in after the body.
template <typename Body>
void writeBlock(BigEndianWriter& out, std::uint16_t type, Body body) {
  out.u16(type);
  const std::size_t lengthAt = out.size();
  out.u32(0);
  body();
  out.patchU32(lengthAt, static_cast<std::uint32_t>(out.size() - lengthAt - 4));
}

}  // namespace

platform::Data aseData(const Palette& palette) {
  if (palette.colors.size() > std::numeric_limits<std::uint32_t>::max() - 2)
    throw WriteError("A swatch-exchange file holds at most 4294967293 colours.");
  BigEndianWriter out;
  out.ascii("ASEF");
  out.u16(1);
  out.u16(0);
  out.u32(static_cast<std::uint32_t>(palette.colors.size() + 2));  // with the group's start and end

  writeBlock(out, groupStart, [&] { writeName(out, palette.name); });
  for (const PaletteColor& color : palette.colors) {
    writeBlock(out, colorEntry, [&] {
      writeName(out, color.name.value_or(""));
      const ColorEngine::RGBA c = ExportText::srgb(color);
      out.ascii("RGB ");
      out.f32(static_cast<float>(c.r));
      out.f32(static_cast<float>(c.g));
      out.f32(static_cast<float>(c.b));
      out.u16(globalColor);
    });
  }
  writeBlock(out, groupEnd, [] {});
  return out.take();
}

}  // namespace vantel::PaletteWriters
