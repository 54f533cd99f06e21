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

/// The number that `Size` pairs of hex digits (either case) spell, the
/// whole text, the first pair in the highest byte; nothing for any other
/// text. One number rather than bytes, as this runs for every colour line
/// and a number stays in a register.
template <std::size_t Size>
std::optional<std::uint32_t> hexNumber(std::string_view text) {
  static_assert(Size <= 4);
  if (text.size() != 2 * Size) return std::nullopt;
  static constexpr auto values = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) table['a' + i] = table['A' + i] = static_cast<std::int8_t>(10 + i);
    return table;
  }();
  std::uint32_t number = 0;
  int invalid = 0;
  for (const char c : text) {
    const int digit = values[static_cast<unsigned char>(c)];
    invalid |= digit;
    number = number << 4 | static_cast<std::uint32_t>(digit & 15);
  }
  if (invalid < 0) return std::nullopt;
  return number;
}

/// The red, green and blue of the low three bytes of `number`.
inline RGBBytes rgbOf(std::uint32_t number) {
  return {static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 8),
          static_cast<std::uint8_t>(number)};
}

}  // namespace vantel
