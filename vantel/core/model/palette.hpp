#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/core/model/palette_color.hpp"
#include "vantel/platform/foundation/date.hpp"
#include "vantel/platform/foundation/uuid.hpp"

namespace vantel {

/// A named, ordered list of colours with two dates and a favourite mark.
struct Palette {
  /// The document format version written to files.
  static constexpr std::int64_t fileVersion = 1;
  /// The file-name extension of palette documents, without the dot.
  static constexpr std::string_view fileExtension = "color-palette";

  platform::UUID id;
  std::string name;
  std::vector<PaletteColor> colors;
  platform::Date createdDate;
  platform::Date modifiedDate;
  bool isFavorite = false;

  /// A fresh id, "Untitled Palette", no colours, both dates now (read one
  /// after the other), not a favourite.
  Palette();
  /// A fresh id and both dates now; the colours are stored as given.
  explicit Palette(std::string name, std::vector<PaletteColor> colors = {});
  /// Every field as given, unchanged.
  Palette(platform::UUID id, std::string name, std::vector<PaletteColor> colors, platform::Date createdDate,
          platform::Date modifiedDate, bool isFavorite);

  /// Sets `modifiedDate` to now.
  void touch();
  /// Appends the other palette's colours in order; with `removeDuplicates`,
  /// only those whose fingerprint none of this palette's colours has. Sets
  /// `modifiedDate` to now in every case.
  void merge(const Palette& other, bool removeDuplicates);

  bool operator==(const Palette&) const = default;
};

}  // namespace vantel

template <>
struct std::hash<vantel::Palette> {
  std::size_t operator()(const vantel::Palette& palette) const noexcept;
};
