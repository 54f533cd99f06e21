#include "vantel/core/color/text_formats.hpp"

#include <charconv>
#include <cmath>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/color_models.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ColorEngine {
namespace {

// "%.Nf" without a locale.
void appendFixed(std::string& out, double value, int precision) {
  char buffer[400];  // the largest double has 309 digits before the point
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision).ptr);
}

// A channel as a byte: times 255, halves away from zero, not clamped.
void appendByte(std::string& out, double component) {
  const double scaled = std::round(component * 255);
  char buffer[24];
  if (!(std::fabs(scaled) < 9.2e18)) return appendFixed(out, scaled, 0);  // beyond any integer type
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(scaled)).ptr);
}

// "R,G,B" of the channel bytes.
void appendChannels(std::string& out, const RGBA& c) {
  appendByte(out, c.r);
  out += ',';
  appendByte(out, c.g);
  out += ',';
  appendByte(out, c.b);
}

}  // namespace

std::string formatHex(const PaletteColor& color, bool withAlpha) {
  const auto components = rgba(color);
  if (!components) return color.hex;
  return withAlpha ? hex(*components, true) : platform::unicode::uppercased(color.hex);
}

std::string formatRGB(const PaletteColor& color) {
  const auto c = rgba(color);
  if (!c) return "rgb(0,0,0)";
  std::string out = "rgb(";
  appendChannels(out, *c);
  out += ')';
  return out;
}

std::string formatRGBA(const PaletteColor& color) {
  const auto c = rgba(color);
  if (!c) return "rgba(0,0,0,1)";
  std::string out = "rgba(";
  appendChannels(out, *c);
  out += ',';
  appendFixed(out, c->a, 2);
  out += ')';
  return out;
}

std::string formatHSL(const PaletteColor& color) {
  const auto c = rgba(color);
  if (!c) return "hsl(0 0% 0%)";
  const HSL value = hsl(*c);
  std::string out = "hsl(";
  appendFixed(out, value.h, 0);
  out += ' ';
  appendFixed(out, value.s, 0);
  out += "% ";
  appendFixed(out, value.l, 0);
  out += "%)";
  return out;
}

std::string formatOKLCH(const PaletteColor& color) {
  const auto c = rgba(color);
  if (!c) return "oklch(0 0 0)";
  const OKLCH value = oklch(*c);
  std::string out = "oklch(";
  appendFixed(out, value.l, 2);
  out += ' ';
  appendFixed(out, value.c, 2);
  out += ' ';
  appendFixed(out, value.h, 0);
  out += ')';
  return out;
}

std::string formatCSSVariable(const PaletteColor& color, std::string_view name) {
  std::string out = "--";
  out += name;
  out += ": ";
  out += platform::unicode::uppercased(color.hex);
  out += ';';
  return out;
}

}  // namespace vantel::ColorEngine
