#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Procreate swatches (.swatches): a zip archive whose Swatches.json
// holds one palette, or an array of palettes of which the first is read.
// Each swatch is hue, saturation and brightness with an alpha; empty slots
// are skipped.
namespace vantel::ProcreateImporter {

/// A swatches file that cannot be read.
class ProcreateError : public std::exception {
 public:
  enum Case { invalidArchive, missingSwatches, invalidPalette, tooLarge };

  explicit ProcreateError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ProcreateError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; the palette keeps its own name, else it is
/// the file's base name. Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes; `sourceName` names a palette that has no
/// name of its own. Throws `ProcreateError`; text that is not JSON fails
/// with the JSON reader's `DecodingError`, unchanged.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::ProcreateImporter
