#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantel::cli {

/// The shortest text that reads back as the same double; no locale.
inline std::string shortest(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

/// The shortest text that reads back as the same 32-bit float.
inline std::string shortest(float value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

/// A count or index as decimal digits; no locale.
inline std::string decimal(std::int64_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

/// An opacity at the precision its file stored. Colour lists hold 32-bit
/// floats (as binary numbers, or as their ten-digit decimal text), so what
/// they store as 0.8 prints as "0.8", not as 0.800000011920929 or
/// 0.8000000119. The other formats store no opacity or a decimal text, and
/// palette documents a double: each keeps the double's own shortest form.
inline bool storesFloat32Opacity(std::string_view sourceFormat) {
  constexpr std::string_view float32Formats[] = {"CLR"};
  for (const std::string_view format : float32Formats)
    if (sourceFormat == format) return true;
  return false;
}

inline std::string opacityText(double opacity, std::string_view sourceFormat) {
  return storesFloat32Opacity(sourceFormat) ? shortest(static_cast<float>(opacity)) : shortest(opacity);
}

/// The opacity as the number `opacityText` prints, so that every output
/// made from the palette (a JSON export, a document) writes that text too.
inline double storedOpacity(double opacity, std::string_view sourceFormat) {
  const std::string text = opacityText(opacity, sourceFormat);
  double value = opacity;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

/// A decimal number (or "nan", "inf"), read without a locale; nothing for
/// anything else.
inline std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vantel::cli
