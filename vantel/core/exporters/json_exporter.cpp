#include "vantel/core/exporters/json_exporter.hpp"

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/json_text.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::Exporter {
namespace {

// A value as the platform writer writes it, so that the text is the one the
// writer would give for the whole array.
std::string encoded(const platform::JSONValue& value) {
  const platform::Data data = platform::JSONEncoder{}.encode(value);
  return std::string(data.begin(), data.end());
}

}  // namespace

void json(const Palette& palette, platform::ByteSink& sink) {
  ExportText::TextOutput out(sink);
  if (palette.colors.empty()) {
    platform::JSONEncoder encoder;
    encoder.prettyPrinted = true;
    const platform::Data data = encoder.encode(platform::JSONValue::Array{});
    out << std::string_view(reinterpret_cast<const char*>(data.data()), data.size()) << "\n";
    return out.finish();
  }
  // The writer's pretty layout, one colour at a time; keys in this order, as
  // name first reads best. Most colours share an opacity: its text is kept.
  double lastOpacity = 1;
  std::string opacityText = encoded(1.0);
  out << "[";
  bool first = true;
  for (const PaletteColor& color : palette.colors) {
    const ColorEngine::RGBA c = ExportText::srgb(color);
    if (c.a != lastOpacity) {
      lastOpacity = c.a;
      opacityText = encoded(c.a);
    }
    out << (first ? "\n  {\n    \"name\" : " : ",\n  {\n    \"name\" : ")
        << (color.name ? ExportText::jsonString(*color.name) : std::string("null")) << ",\n    \"hex\" : \""
        << ColorEngine::hex(c) << "\",\n    \"opacity\" : " << opacityText << ",\n    \"colorSpace\" : \""
        << color.colorSpace.rawValue() << "\"\n  }";
    first = false;
  }
  out << "\n]\n";
  out.finish();
}

}  // namespace vantel::Exporter
