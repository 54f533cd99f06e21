#include <cstdio>

#include "vantel/core/color/color_text.hpp"
#include "vantel/cli/commands.hpp"
#include "vantel/cli/failures.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/terminal_colors.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/text_formats.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::cli {
namespace {

// A block of the colour, two lines of twelve columns, above its texts.
void printSwatch(const ColorEngine::RGBA& rgba, ColorDepth depth) {
  if (depth == ColorDepth::none) return;
  const std::string line = exactColorCells(rgba, depth, 12) + "\n";
  for (int row = 0; row < 2; ++row) std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

void color(const std::string& text, const std::optional<std::string>& opacityText, const std::string& space, bool json,
           const std::string& colorChoice) {
  std::optional<double> opacity;
  if (opacityText) {
    opacity = parseNumber(*opacityText);
    if (!opacity) throw UsageFailure("--opacity takes a decimal number, not \"" + *opacityText + "\"");
  }
  const auto colorSpace = PaletteColorSpace::fromRawValue(space);
  if (!colorSpace) throw UsageFailure("unknown colour space \"" + space + "\" (srgb, displayP3 or genericRGB)");
  const auto rgba = ColorEngine::readColor(text);
  if (!rgba) throw std::runtime_error("not a colour: " + text);

  // Through the constructor: the hex text is normalised and the opacity
  // clamped. --opacity wins over an alpha in the text. The colour is
  // printed, never stored: no random identifier, whose generator would be
  // seeded from the system's entropy on every run.
  const PaletteColor color(platform::UUID(), std::nullopt, ColorEngine::hex(*rgba), opacity.value_or(rgba->a),
                           *colorSpace);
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
    printSwatch(*rgba, colorDepth(colorChoice));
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
