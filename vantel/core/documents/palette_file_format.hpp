#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vantel {

/// The palette files the core writes, beside the export texts: the palette
/// document and the files of other palette applications. Each has an
/// identifier, a label and a file extension.
class PaletteFileFormat {
 public:
  enum Case : std::uint8_t { colorPalette, gpl, ase, aco, pal, hex, txt, scribus };

  constexpr PaletteFileFormat(Case value) : value_(value) {}
  constexpr operator Case() const { return value_; }

  /// The exact raw value, compared case-sensitively; nothing otherwise.
  static std::optional<PaletteFileFormat> fromRawValue(std::string_view rawValue);
  static constexpr std::array<Case, 8> allCases{colorPalette, gpl, ase, aco, pal, hex, txt, scribus};

  /// "color-palette", "gpl", "ase", "aco", "pal" (JASC), "hex" (lospec),
  /// "txt" (Paint.NET) or "scribus"; the same as the file extension but for
  /// Scribus swatches, which are ".xml" files.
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
struct std::hash<vantel::PaletteFileFormat> {
  std::size_t operator()(vantel::PaletteFileFormat format) const noexcept {
    return std::hash<std::string_view>{}(format.rawValue());
  }
};
