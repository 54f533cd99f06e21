#include <cstdio>
#include <functional>
#include <map>

#include "vantel/cli/commands.hpp"
#include "vantel/cli/failures.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/cli/terminal_colors.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/text_formats.hpp"

namespace vantel::cli {

bool colors(const Inputs& inputs, const std::string& format, const std::string& prefix,
            const std::string& colorChoice) {
  using Format = std::function<std::string(const PaletteColor&, std::size_t)>;
  const std::map<std::string, Format> formats{
      {"hex", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHex(c); }},
      {"hex-alpha", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHex(c, true); }},
      {"rgb", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatRGB(c); }},
      {"rgba", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatRGBA(c); }},
      {"hsl", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHSL(c); }},
      {"oklch", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatOKLCH(c); }},
      {"css-var",
       [&](const PaletteColor& c, std::size_t i) {
         return ColorEngine::formatCSSVariable(c, prefix + "-" + decimal(static_cast<std::int64_t>(i)));
       }},
  };
  const auto chosen = formats.find(format);
  if (chosen == formats.end()) throw UsageFailure("unknown format \"" + format + "\"");
  const bool several = inputs.files.size() > 1;
  const ColorDepth depth = colorDepth(colorChoice);
  return forEachPalette(inputs.files, inputs.from,
                        [&](const std::string& file, std::size_t index, const ImportResult& result) {
                          if (several) std::fputs(heading(file, index).c_str(), stdout);
                          std::size_t number = 0;
                          for (const PaletteColor& color : result.palette.colors) {
                            std::string line;
                            if (depth != ColorDepth::none) {
                              const auto rgba = ColorEngine::rgba(color);
                              line = rgba ? colorBlock(*rgba, depth) : std::string("   ");
                            }
                            line += terminalText(chosen->second(color, ++number));
                            line += '\n';
                            std::fwrite(line.data(), 1, line.size(), stdout);
                          }
                        });
}

}  // namespace vantel::cli
