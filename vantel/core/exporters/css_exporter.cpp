#include "vantel/core/exporters/css_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::Exporter {
namespace {

// A comment ends at the first "*/", wherever it stands.
std::string commentText(std::string_view text) {
  std::string out;
  const std::string line = ExportText::singleLine(text);
  for (std::size_t i = 0; i < line.size(); ++i) {
    out += line[i];
    if (line[i] == '*' && i + 1 < line.size() && line[i + 1] == '/') out += ' ';
  }
  return out;
}

}  // namespace

std::string css(const Palette& palette) {
  // Custom property names after "--" may start with a digit, and CSS
  // reserves none of ours.
  const std::vector<std::string> names =
      ExportNames::identifiers(palette.colors, {.style = ExportNames::WordStyle::kebab});
  std::string out = "@charset \"UTF-8\";\n/* " + commentText(palette.name) + " */\n\n:root {\n";
  bool anyDisplayP3 = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    anyDisplayP3 = anyDisplayP3 || color.colorSpace == PaletteColorSpace::displayP3;
    out += "  --" + names[i] + ": " + ExportText::hex(ExportText::srgb(color)) + "; /* " +
           commentText(ExportText::commentName(color)) + " */\n";
  }
  out += "}\n";
  if (!anyDisplayP3) return out;

  // A custom property takes any value without checking it, so a P3 value
  // beside the sRGB one would win even where P3 is unknown: it goes behind
  // @supports instead.
  out += "\n@supports (color: color(display-p3 0 0 0)) {\n  :root {\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    if (color.colorSpace != PaletteColorSpace::displayP3) continue;
    const ColorEngine::RGBA p3 = ExportText::displayP3(color);
    out += "    --" + names[i] + ": color(display-p3 " + ExportText::number(p3.r) + ' ' + ExportText::number(p3.g) +
           ' ' + ExportText::number(p3.b) + " / " + ExportText::number(p3.a) + ");\n";
  }
  out += "  }\n}\n";
  return out;
}

}  // namespace vantel::Exporter
