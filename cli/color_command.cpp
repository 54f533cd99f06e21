#include <cstdio>

#include "cli/commands.hpp"
#include "cli/failures.hpp"
#include "cli/numbers.hpp"
#include "cli/terminal_text.hpp"
#include "vantel/core/color/text_formats.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::cli {

void color(const std::string& text, const std::optional<std::string>& opacityText, const std::string& space,
           bool json) {
  double opacity = 1.0;
  if (opacityText) {
    const auto value = parseNumber(*opacityText);
    if (!value) throw UsageFailure("--opacity takes a decimal number, not \"" + *opacityText + "\"");
    opacity = *value;
  }
  const auto colorSpace = PaletteColorSpace::fromRawValue(space);
  if (!colorSpace) throw UsageFailure("unknown colour space \"" + space + "\" (srgb, displayP3 or genericRGB)");

  // Through the constructor: the text is normalised and the opacity clamped.
  const PaletteColor color(std::nullopt, text, opacity, *colorSpace);
  const std::pair<const char*, std::string> fields[] = {
      {"input", text},
      {"hex", ColorEngine::formatHex(color)},
      {"opacity", shortest(color.opacity)},
      {"fingerprint", color.fingerprint()},
      {"hexAlpha", ColorEngine::formatHex(color, true)},
      {"rgb", ColorEngine::formatRGB(color)},
      {"rgba", ColorEngine::formatRGBA(color)},
      {"hsl", ColorEngine::formatHSL(color)},
      {"oklch", ColorEngine::formatOKLCH(color)},
      {"cssVariable", ColorEngine::formatCSSVariable(color)},
  };
  if (!json) {
    for (const auto& [label, value] : fields) std::printf("%s: %s\n", label, terminalText(value).c_str());
    return;
  }
  platform::JSONValue::Object object;
  for (const auto& [label, value] : fields) {
    if (std::string_view(label) == "opacity")
      object.emplace_back(label, color.opacity);
    else
      object.emplace_back(label, value);
  }
  const platform::Data encoded = platform::JSONEncoder{true, false}.encode(object);
  std::fwrite(encoded.data(), 1, encoded.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace vantel::cli
