#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantel {

/// The export targets offered beside `ExportFormat`'s six, which stay as
/// they are: Tailwind 4's CSS-first theme and the design tokens format of
/// the W3C community group. An identifier, a label and a file extension
/// each, as there.
class ExtraExportFormat {
 public:
  enum Case : std::uint8_t { tailwindTheme, designTokens };

  constexpr ExtraExportFormat(Case value) : value_(value) {}
  constexpr operator Case() const { return value_; }

  /// The exact raw value, compared case-sensitively; nothing otherwise.
  static std::optional<ExtraExportFormat> fromRawValue(std::string_view rawValue);
  static constexpr std::array<Case, 2> allCases{tailwindTheme, designTokens};

  std::string_view rawValue() const;
  std::string_view id() const { return rawValue(); }
  std::string_view displayName() const;
  /// Without the leading dot.
  std::string_view fileExtension() const;

 private:
  Case value_;
};

}  // namespace vantel
