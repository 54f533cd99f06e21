#pragma once
// Internal to the readers of pixel-art palettes: not installed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vantel/core/model/palette_color.hpp"

namespace vantel {

/// Red, green and blue as bytes.
using RGBBytes = std::array<std::uint8_t, 3>;

/// What some editors put before a UTF-8 text.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

/// The hex normal form of the bytes, "#RRGGBB".
inline std::string hexText(const RGBBytes& rgb) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string hex(7, '#');
  for (std::size_t i = 0; i < 3; ++i) {
    hex[1 + 2 * i] = digits[rgb[i] >> 4];
    hex[2 + 2 * i] = digits[rgb[i] & 15];
  }
  return hex;
}

/// An sRGB palette colour of the bytes, without a name.
inline PaletteColor rgbColor(const RGBBytes& rgb, double opacity = 1.0) {
  return PaletteColor(std::nullopt, hexText(rgb), opacity, PaletteColorSpace::srgb);
}

/// The bytes that `Size` pairs of hex digits (either case) spell, the whole
/// text; nothing for any other text.
template <std::size_t Size>
std::optional<std::array<std::uint8_t, Size>> hexBytes(std::string_view text) {
  if (text.size() != 2 * Size) return std::nullopt;
  // A table, as this runs once per digit of every colour line.
  static constexpr auto values = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) table['a' + i] = table['A' + i] = static_cast<std::int8_t>(10 + i);
    return table;
  }();
  auto digit = [](char c) -> int { return values[static_cast<unsigned char>(c)]; };
  std::array<std::uint8_t, Size> bytes;
  for (std::size_t i = 0; i < Size; ++i) {
    const int high = digit(text[2 * i]);
    const int low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

}  // namespace vantel
