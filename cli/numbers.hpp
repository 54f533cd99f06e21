#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace vantel::cli {

/// The shortest text that reads back as the same double; no locale.
inline std::string shortest(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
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
