#include "vantel/cli/terminal_colors.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vantel/cli/numbers.hpp"

namespace vantel::cli {
namespace {

bool environmentIs(const char* name, std::string_view value) {
  const char* set = std::getenv(name);
  return set != nullptr && value == set;
}

int channelByte(double component) {
  return static_cast<int>(std::lround(std::clamp(std::isnan(component) ? 0.0 : component, 0.0, 1.0) * 255));
}

// The nearest entry of the xterm palette: the 6 x 6 x 6 cube (16 to 231) or
// the 24 greys (232 to 255); the first 16 differ between terminals.
int paletteIndex(int r, int g, int b) {
  constexpr int levels[] = {0, 95, 135, 175, 215, 255};
  auto nearestLevel = [&](int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
    return best;
  };
  auto distance = [&](int r2, int g2, int b2) {
    return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
  };
  const int cr = nearestLevel(r), cg = nearestLevel(g), cb = nearestLevel(b);
  const int cube = 16 + 36 * cr + 6 * cg + cb;
  const int cubeDistance = distance(levels[cr], levels[cg], levels[cb]);
  const int grey = std::clamp((((r + g + b) / 3) - 8 + 5) / 10, 0, 23);
  const int greyLevel = 8 + 10 * grey;
  return distance(greyLevel, greyLevel, greyLevel) < cubeDistance ? 232 + grey : cube;
}

}  // namespace

ColorDepth colorDepth(std::string_view choice) {
  if (choice == "never") return ColorDepth::none;
  if (choice != "always") {
    const char* noColor = std::getenv("NO_COLOR");
    if ((noColor != nullptr && noColor[0] != '\0') || environmentIs("TERM", "dumb") || ::isatty(STDOUT_FILENO) != 1)
      return ColorDepth::none;
  }
  return environmentIs("COLORTERM", "truecolor") || environmentIs("COLORTERM", "24bit") ? ColorDepth::trueColor
                                                                                        : ColorDepth::palette256;
}

std::string colorCells(const ColorEngine::RGBA& rgba, ColorDepth depth, std::size_t columns) {
  const int r = channelByte(rgba.r), g = channelByte(rgba.g), b = channelByte(rgba.b);
  const std::string cells(columns, ' ');
  switch (depth) {
    case ColorDepth::none: return {};
    case ColorDepth::palette256: return "\x1b[48;5;" + decimal(paletteIndex(r, g, b)) + "m" + cells + "\x1b[0m";
    case ColorDepth::trueColor:
      return "\x1b[48;2;" + decimal(r) + ";" + decimal(g) + ";" + decimal(b) + "m" + cells + "\x1b[0m";
  }
  return {};
}

std::string exactColorCells(const ColorEngine::RGBA& rgba, ColorDepth depth, std::size_t columns) {
  if (depth != ColorDepth::palette256) return colorCells(rgba, depth, columns);
  const std::string nearest = colorCells(rgba, ColorDepth::palette256, 0);
  // The palette entry's code without its reset, then the exact colour.
  return nearest.substr(0, nearest.find('m') + 1) + colorCells(rgba, ColorDepth::trueColor, columns);
}

std::string colorBlock(const ColorEngine::RGBA& rgba, ColorDepth depth) {
  return depth == ColorDepth::none ? std::string() : colorCells(rgba, depth, 2) + " ";
}

}  // namespace vantel::cli
