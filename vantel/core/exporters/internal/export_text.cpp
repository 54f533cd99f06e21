#include "vantel/core/exporters/internal/export_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ExportText {
namespace {

double clamped(double value) {
  if (!(value >= 0)) return 0;  // negative or not a number
  return std::min(value, 1.0);
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

ColorEngine::RGBA srgb(const PaletteColor& color) {
  const double opacity = clamped(color.opacity);
  if (auto c = ColorEngine::rgba(color.hex, opacity, color.colorSpace)) return *c;
  return ColorEngine::RGBA{0, 0, 0, opacity};
}

ColorEngine::RGBA displayP3(const PaletteColor& color) {
  const ColorEngine::RGBA c = srgb(color);
  const PaletteColor tagged(std::nullopt, ColorEngine::hex(c), c.a, PaletteColorSpace::displayP3);
  const auto converted = ColorEngine::platformColor(tagged);
  if (!converted || converted->components().size() != 3) return c;
  const auto p3 = converted->components();
  return ColorEngine::RGBA{clamped(p3[0]), clamped(p3[1]), clamped(p3[2]), c.a};
}

std::string hex(const ColorEngine::RGBA& rgba) { return ColorEngine::hex(rgba, rgba.a < 1); }

std::array<std::uint8_t, 4> bytes(const ColorEngine::RGBA& rgba) {
  // Through the hex text, so that every writer rounds and clamps alike.
  const std::string text = ColorEngine::hex(rgba, true);
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint8_t value = 0;
    std::from_chars(text.data() + 1 + 2 * i, text.data() + 3 + 2 * i, value, 16);
    out[i] = value;
  }
  return out;
}

std::string number(double value) {
  char buffer[32];
  // Values here lie within 0...1; one that no buffer would hold prints as 0.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) value = 0;
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
  std::string text(buffer, end);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string singleLine(std::string_view text, std::size_t maximumBytes) {
  const bool cut = text.size() > maximumBytes;
  if (cut) {
    std::size_t end = maximumBytes;
    while (end > 0 && isContinuation(text[end])) --end;
    text = text.substr(0, end);
  }
  const std::string valid = platform::unicode::repairedUTF8(text);
  std::string out;
  out.reserve(valid.size() + 3);
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    const auto next = [&](std::size_t k) {
      return i + k < valid.size() ? static_cast<unsigned char>(valid[i + k]) : 0;
    };
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == 0xC2 && next(1) == 0x85) {
      out += ' ';  // U+0085, the next line
      i += 1;
    } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
      out += ' ';  // U+2028 and U+2029 end lines in JavaScript
      i += 2;
    } else {
      out += valid[i];
    }
  }
  if (cut) out += "\u2026";
  return out;
}

std::string commentName(const PaletteColor& color) { return singleLine(color.displayName()); }

}  // namespace vantel::ExportText
