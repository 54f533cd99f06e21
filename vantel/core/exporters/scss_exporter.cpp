#include "vantel/core/exporters/scss_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::Exporter {
namespace {

// The map's own name: a colour called "Palette" becomes $palette-2.
constexpr std::string_view mapName = "palette";
constexpr std::string_view taken[] = {mapName};

}  // namespace

std::string scss(const Palette& palette) {
  // Sass names may not start with a digit; "-" and "_" are the same letter
  // to Sass, and the names hold only "-".
  const std::vector<std::string> names = ExportNames::identifiers(
      palette.colors, {.style = ExportNames::WordStyle::kebab, .digitFirst = false, .taken = taken});
  // Silent comments end at the line's end, which singleLine guarantees.
  std::string out = "// " + ExportText::singleLine(palette.name) + "\n\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out += "$" + names[i] + ": " + ExportText::hex(ExportText::srgb(color)) + "; // " + ExportText::commentName(color) +
           "\n";
  }
  out += "\n$" + std::string(mapName) + ": (";
  for (std::size_t i = 0; i < names.size(); ++i) out += "\n  \"" + names[i] + "\": $" + names[i] + ",";
  out += names.empty() ? ");\n" : "\n);\n";
  return out;
}

}  // namespace vantel::Exporter
