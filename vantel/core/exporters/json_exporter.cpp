#include "vantel/core/exporters/json_exporter.hpp"

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::Exporter {

std::string json(const Palette& palette) {
  platform::JSONValue::Array colors;
  colors.reserve(palette.colors.size());
  for (const PaletteColor& color : palette.colors) {
    const ColorEngine::RGBA c = ExportText::srgb(color);
    colors.push_back(platform::JSONValue::Object{
        {"name", color.name ? platform::JSONValue(*color.name) : platform::JSONValue(nullptr)},
        {"hex", ColorEngine::hex(c)},
        {"opacity", c.a},
        {"colorSpace", std::string(color.colorSpace.rawValue())},
    });
  }
  platform::JSONEncoder encoder;
  encoder.prettyPrinted = true;  // keys in the order above: name first reads best
  const platform::Data data = encoder.encode(colors);
  return std::string(data.begin(), data.end()) + "\n";
}

}  // namespace vantel::Exporter
