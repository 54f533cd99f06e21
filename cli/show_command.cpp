#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/commands.hpp"
#include "cli/numbers.hpp"
#include "cli/palette_files.hpp"
#include "cli/terminal_text.hpp"
#include "vantel/core/color/color_components.hpp"
#include "vantel/platform/foundation/json_writer.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::cli {
namespace {

// A block of the colour on terminals that show 24-bit colour, unless the
// user asked for none (https://no-color.org).
bool colourBlocks() {
  if (std::getenv("NO_COLOR") != nullptr && std::getenv("NO_COLOR")[0] != '\0') return false;
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm == nullptr || (std::strcmp(colorterm, "truecolor") != 0 && std::strcmp(colorterm, "24bit") != 0))
    return false;
  return ::isatty(STDOUT_FILENO) == 1;
}

std::string block(const PaletteColor& color) {
  const auto rgba = ColorEngine::rgba(color);
  if (!rgba) return "   ";
  auto byte = [](double c) { return std::to_string(static_cast<int>(std::clamp(c * 255 + 0.5, 0.0, 255.0))); };
  return "\x1b[48;2;" + byte(rgba->r) + ";" + byte(rgba->g) + ";" + byte(rgba->b) + "m  \x1b[0m ";
}

std::size_t width(const std::string& text) { return platform::unicode::graphemeClusters(text).size(); }

void printJSON(const ImportResult& result) {
  platform::JSONValue::Array colors;
  for (const PaletteColor& color : result.palette.colors) {
    colors.push_back(platform::JSONValue::Object{
        {"name", color.name ? platform::JSONValue(*color.name) : platform::JSONValue(nullptr)},
        {"hex", color.hex},
        {"opacity", color.opacity},
        {"colorSpace", std::string(color.colorSpace.rawValue())},
    });
  }
  const platform::JSONValue object = platform::JSONValue::Object{
      {"name", result.palette.name},
      {"sourceFormat", result.sourceFormat},
      {"importedCount", result.importedCount},
      {"colors", std::move(colors)},
  };
  const platform::Data text = platform::JSONEncoder{true, false}.encode(object);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

void show(const std::string& file, bool json) {
  const ImportResult result = importFile(file);
  if (json) return printJSON(result);

  std::printf("Name: %s\nSource format: %s\nColors: %s\n", terminalText(result.palette.name).c_str(),
              result.sourceFormat.c_str(), std::to_string(result.importedCount).c_str());
  const bool blocks = colourBlocks();
  std::size_t nameWidth = 0;
  std::size_t opacityWidth = 0;
  for (const PaletteColor& color : result.palette.colors) {
    nameWidth = std::max(nameWidth, width(terminalText(color.name.value_or(""))));
    opacityWidth = std::max(opacityWidth, shortest(color.opacity).size());
  }
  const std::size_t indexWidth = std::to_string(result.palette.colors.size()).size();
  std::size_t index = 0;
  for (const PaletteColor& color : result.palette.colors) {
    std::string line = blocks ? block(color) : std::string();
    const std::string number = std::to_string(++index);
    line += std::string(indexWidth - number.size(), ' ') + number + "  ";
    const std::string name = terminalText(color.name.value_or(""));
    line += name + std::string(nameWidth - width(name), ' ') + "  ";
    const std::string opacity = shortest(color.opacity);
    line += terminalText(color.hex) + "  " + opacity + std::string(opacityWidth - opacity.size(), ' ') + "  ";
    line += color.colorSpace.rawValue();
    std::puts(line.c_str());
  }
}

}  // namespace vantel::cli
