#include <cstdio>
#include <functional>
#include <map>

#include "cli/commands.hpp"
#include "cli/failures.hpp"
#include "cli/palette_files.hpp"
#include "cli/terminal_text.hpp"
#include "vantel/core/color/text_formats.hpp"

namespace vantel::cli {

void colors(const std::string& file, const std::string& format, const std::string& prefix) {
  using Format = std::function<std::string(const PaletteColor&, std::size_t)>;
  const std::map<std::string, Format> formats{
      {"hex", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHex(c); }},
      {"hex-alpha", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHex(c, true); }},
      {"rgb", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatRGB(c); }},
      {"rgba", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatRGBA(c); }},
      {"hsl", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHSL(c); }},
      {"oklch", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatOKLCH(c); }},
      {"css-var", [&](const PaletteColor& c,
                      std::size_t i) { return ColorEngine::formatCSSVariable(c, prefix + "-" + std::to_string(i)); }},
  };
  const auto chosen = formats.find(format);
  if (chosen == formats.end()) throw UsageFailure("unknown format \"" + format + "\"");
  const ImportResult result = importFile(file);
  std::size_t index = 0;
  for (const PaletteColor& color : result.palette.colors)
    std::puts(terminalText(chosen->second(color, ++index)).c_str());
}

}  // namespace vantel::cli
