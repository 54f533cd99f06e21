#include <algorithm>
#include <cstdio>

#include "vantel/cli/commands.hpp"
#include "vantel/cli/json_stream.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/cli/terminal_colors.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/color/color_components.hpp"
#include "vantel/platform/unicode/display_width.hpp"

namespace vantel::cli {
namespace {

void put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Colour by colour, so that no more than one colour's text is held.
void printJSON(JSONStream& json, const std::string& file, const ImportResult& result) {
  json.beginObject();
  json.key("file");
  json.string(file);
  json.key("name");
  json.string(result.palette.name);
  json.key("sourceFormat");
  json.string(result.sourceFormat);
  json.key("importedCount");
  json.number(decimal(result.importedCount));
  json.key("colors");
  json.beginArray();
  for (const PaletteColor& color : result.palette.colors) {
    json.beginObject();
    json.key("name");
    if (color.name)
      json.string(*color.name);
    else
      json.null();
    json.key("hex");
    json.string(color.hex);
    json.key("opacity");
    json.number(opacityText(color.opacity, result.sourceFormat));
    json.key("colorSpace");
    json.string(color.colorSpace.rawValue());
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

void printText(const ImportResult& result, ColorDepth depth) {
  put("Name: " + terminalText(result.palette.name) + "\nSource format: " + terminalText(result.sourceFormat) +
      "\nColors: " + decimal(result.importedCount) + "\n");
  const auto& colors = result.palette.colors;
  // Names are escaped once for measuring and once for printing, so that
  // nothing but the widths is kept for the whole palette.
  std::size_t nameWidth = 0;
  std::size_t opacityWidth = 0;
  for (const PaletteColor& color : colors) {
    nameWidth = std::max(nameWidth, platform::unicode::columnWidth(terminalText(color.name.value_or(""))));
    opacityWidth = std::max(opacityWidth, opacityText(color.opacity, result.sourceFormat).size());
  }
  const std::size_t indexWidth = decimal(static_cast<std::int64_t>(colors.size())).size();
  std::string line;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const PaletteColor& color = colors[i];
    line.clear();
    if (depth != ColorDepth::none) {
      const auto rgba = ColorEngine::rgba(color);
      line += rgba ? colorBlock(*rgba, depth) : std::string("   ");
    }
    const std::string number = decimal(static_cast<std::int64_t>(i + 1));
    line.append(indexWidth - number.size(), ' ');
    line += number + "  ";
    line += padded(terminalText(color.name.value_or("")), nameWidth) + "  ";
    line += terminalText(color.hex) + "  ";
    const std::string opacity = opacityText(color.opacity, result.sourceFormat);
    line += opacity + std::string(opacityWidth - opacity.size(), ' ') + "  ";
    line += color.colorSpace.rawValue();
    line += '\n';
    put(line);
  }
}

}  // namespace

bool show(const Inputs& inputs, bool json, const std::string& color) {
  const bool several = inputs.files.size() > 1;
  if (json) {
    JSONStream stream(stdout);
    if (several) stream.beginArray();
    const bool allRead = forEachPalette(inputs.files, inputs.from,
                                        [&](const std::string& file, std::size_t, const ImportResult& result) {
                                          printJSON(stream, file, result);
                                          if (!several) stream.endLine();
                                        });
    if (several) {
      stream.endArray();
      stream.endLine();
    }
    return allRead;
  }
  const ColorDepth depth = colorDepth(color);
  return forEachPalette(inputs.files, inputs.from,
                        [&](const std::string& file, std::size_t index, const ImportResult& result) {
                          if (several) put(heading(file, index));
                          printText(result, depth);
                        });
}

}  // namespace vantel::cli
