#include "vantel/core/exporters/design_tokens_exporter.hpp"

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/json_text.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"

namespace vantel::Exporter {
namespace {

std::string components(const ColorEngine::RGBA& c) {
  return "[" + ExportText::number(c.r) + ", " + ExportText::number(c.g) + ", " + ExportText::number(c.b) + "]";
}

}  // namespace

void designTokens(const Palette& palette, platform::ByteSink& sink) {
  // Token names may hold neither "{", "}" nor "." and may not start with
  // "$": the identifiers hold letters, digits and "-" only.
  const ExportNames::IdentifierList names =
      ExportNames::identifiers(palette.colors, {.style = ExportNames::WordStyle::kebab});
  std::string group = ExportNames::joined(ExportNames::words(palette.name), ExportNames::WordStyle::kebab);
  if (group.empty()) group = "palette";
  ExportText::TextOutput out(sink);
  out << "{\n  " << ExportText::jsonString(group)
      << ": {\n    \"$description\": " << ExportText::jsonString(palette.name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    const ColorEngine::RGBA srgb = ExportText::srgb(color);
    const bool p3 = color.colorSpace == PaletteColorSpace::displayP3;
    out << ",\n    " << ExportText::jsonString(names[i])
        << ": {\n      \"$type\": \"color\",\n      \"$value\": {\"colorSpace\": "
        << (p3 ? "\"display-p3\"" : "\"srgb\"")
        << ", \"components\": " << components(p3 ? ExportText::displayP3(color) : srgb)
        << ", \"alpha\": " << ExportText::number(srgb.a) << ", \"hex\": \"" << ColorEngine::hex(srgb)
        << "\"},\n      \"$description\": " << ExportText::jsonString(color.displayName()) << "\n    }";
  }
  out << "\n  }\n}\n";
  out.finish();
}

}  // namespace vantel::Exporter
