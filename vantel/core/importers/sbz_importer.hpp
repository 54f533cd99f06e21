#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads SwatchBooker books (.sbz): a zip archive whose swatchbook.xml holds
// the colours as materials and their order as the book. A colour takes the
// first of its values in a model read here (sRGB and RGB 0..1, Lab from
// D50, CMY and CMYK 0..1 converted naively); one with none of them (only
// HSV, HSL, XYZ, GRAY, YIQ or a named multi-ink model) is skipped, counted
// nowhere. Swatches follow the book, groups flattened and breaks ignored; a
// swatch names its material by identifier, white space around it aside.
namespace vantel::SBZImporter {

/// A SwatchBooker book that cannot be read.
class SBZError : public std::exception {
 public:
  enum Case { invalidArchive, missingSwatchBook, invalidXML, notSwatchBook, tooLarge };

  explicit SBZError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const SBZError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; the palette keeps the book's title, else
/// it is the file's base name. Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes; `sourceName` names a book without a title.
/// Throws `SBZError`.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::SBZImporter
