#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vantel {

/// The palette export targets: an identifier, a label and a file extension
/// each. `Exporter::exportText` writes them.
class ExportFormat {
 public:
  enum Case : std::uint8_t { json, css, scss, tailwind, swift, androidXML };

  constexpr ExportFormat(Case value) : value_(value) {}
  constexpr operator Case() const { return value_; }

  /// The exact raw value, compared case-sensitively; nothing otherwise.
  static std::optional<ExportFormat> fromRawValue(std::string_view rawValue);
  static constexpr std::array<Case, 6> allCases{json, css, scss, tailwind, swift, androidXML};

  std::string_view rawValue() const;
  std::string_view id() const { return rawValue(); }
  std::string_view displayName() const;
  /// Without the leading dot.
  std::string_view fileExtension() const;

 private:
  Case value_;
};

}  // namespace vantel

template <>
struct std::hash<vantel::ExportFormat> {
  std::size_t operator()(vantel::ExportFormat format) const noexcept {
    return std::hash<std::string_view>{}(format.rawValue());
  }
};
