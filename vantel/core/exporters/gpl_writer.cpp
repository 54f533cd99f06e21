#include "vantel/core/exporters/gpl_writer.hpp"

#include <charconv>
#include <cmath>

#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::PaletteWriters {
namespace {

// A channel byte right-aligned in three columns, as GIMP writes it.
void appendChannel(std::string& out, double component) {
  const double rounded = std::round(component * 255);
  const int byte = rounded < 0 ? 0 : rounded > 255 ? 255 : static_cast<int>(rounded);
  char digits[4];
  const auto end = std::to_chars(digits, digits + sizeof digits, byte).ptr;
  out.append(static_cast<std::size_t>(3 - (end - digits)), ' ');
  out.append(digits, end);
}

std::string decimal(std::size_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Names are whole lines to GIMP; no length limit applies.
std::string line(std::string_view text) { return ExportText::singleLine(text, text.size()); }

}  // namespace

platform::Data gplData(const Palette& palette) {
  std::string out = "GIMP Palette\nName: " + line(palette.name) + "\nColumns: 0\n#\n";
  std::size_t translucent = 0;
  for (const PaletteColor& color : palette.colors) translucent += ExportText::srgb(color).a < 1;
  if (translucent > 0)
    out += "# GIMP palettes hold no opacity: " + decimal(translucent) + " of these colours are written opaque.\n";
  for (const PaletteColor& color : palette.colors) {
    const ColorEngine::RGBA c = ExportText::srgb(color);
    appendChannel(out, c.r);
    out += ' ';
    appendChannel(out, c.g);
    out += ' ';
    appendChannel(out, c.b);
    if (color.name && !color.name->empty()) out += "\t" + line(*color.name);
    out += '\n';
  }
  return platform::Data(out.begin(), out.end());
}

}  // namespace vantel::PaletteWriters
