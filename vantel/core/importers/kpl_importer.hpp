#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Krita palettes (.kpl): a zip archive whose colorset.xml holds the
// swatches. The ungrouped swatches come first, then each group in document
// order; within each, swatches follow their grid position, row by row. RGB
// values are converted from the profile the archive embeds for them; CMYK
// is converted naively, Lab and XYZ from D50 (Krita's older 0..1 Lab and
// its 0..100 F32 CMYK included); other models are skipped.
namespace vantel::KPLImporter {

/// A Krita palette that cannot be read.
class KPLError : public std::exception {
 public:
  enum Case { invalidArchive, missingColorSet, invalidXML, notColorSet, tooLarge };

  explicit KPLError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const KPLError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; the palette keeps the set's own name, else
/// it is the file's base name. Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes; `sourceName` names a set that has no name
/// of its own. Throws `KPLError`.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::KPLImporter
