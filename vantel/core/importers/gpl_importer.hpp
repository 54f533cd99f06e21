#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads GIMP palettes (.gpl), as GIMP, Inkscape, Krita, MyPaint and Aseprite
// write them: every colour line becomes an sRGB palette colour, in file
// order; any other line is skipped.
namespace vantel::GPLImporter {

/// A file that is not a GIMP palette.
class GPLError : public std::exception {
 public:
  enum Case { invalidHeader };

  explicit GPLError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const GPLError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; a palette without a `Name:` line is named
/// after the file's base name (the last path component without its final
/// extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes; `sourceName` names a palette without a
/// `Name:` line. Throws `GPLError` when the first line is not the header.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::GPLImporter
