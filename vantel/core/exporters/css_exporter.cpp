#include "vantel/core/exporters/css_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/css_text.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"

namespace vantel::Exporter {
void css(const Palette& palette, platform::ByteSink& sink) {
  // Custom property names after "--" may start with a digit, and CSS
  // reserves none of ours.
  const ExportNames::IdentifierList names =
      ExportNames::identifiers(palette.colors, {.style = ExportNames::WordStyle::kebab});
  ExportText::TextOutput out(sink);
  out << "@charset \"UTF-8\";\n/* " << ExportText::cssComment(palette.name) << " */\n\n:root {\n";
  bool anyDisplayP3 = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    anyDisplayP3 = anyDisplayP3 || color.colorSpace == PaletteColorSpace::displayP3;
    out << "  --" << names[i] << ": " << ExportText::hex(ExportText::srgb(color)) << "; /* "
        << ExportText::cssComment(ExportText::commentName(color)) << " */\n";
  }
  out << "}\n";
  if (anyDisplayP3) {
    // A custom property takes any value without checking it, so a P3 value
    // beside the sRGB one would win even where P3 is unknown: it goes
    // behind @supports instead.
    out << "\n@supports (color: color(display-p3 0 0 0)) {\n  :root {\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
      const PaletteColor& color = palette.colors[i];
      if (color.colorSpace != PaletteColorSpace::displayP3) continue;
      out << "    --" << names[i] << ": " << ExportText::displayP3Function(ExportText::displayP3(color)) << ";\n";
    }
    out << "  }\n}\n";
  }
  out.finish();
}

}  // namespace vantel::Exporter
