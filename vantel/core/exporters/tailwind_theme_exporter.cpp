#include "vantel/core/exporters/tailwind_theme_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/css_text.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/tailwind_names.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"

namespace vantel::Exporter {

void tailwindTheme(const Palette& palette, platform::ByteSink& sink) {
  const ExportNames::IdentifierList names =
      ExportNames::identifiers(palette.colors, {.style = ExportNames::WordStyle::kebab});
  const std::string prefix = "  --color-" + ExportText::tailwindPaletteKey(palette.name) + "-";
  ExportText::TextOutput out(sink);
  out << "/* " << ExportText::cssComment(palette.name) << " */\n@theme {\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out << prefix << names[i] << ": "
        << (color.colorSpace == PaletteColorSpace::displayP3
                ? ExportText::displayP3Function(ExportText::displayP3(color))
                : ExportText::hex(ExportText::srgb(color)))
        << "; /* " << ExportText::cssComment(ExportText::commentName(color)) << " */\n";
  }
  out << "}\n";
  out.finish();
}

}  // namespace vantel::Exporter
