#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads LibreOffice and OpenOffice colour tables (.soc): each colour element
// with a "#rrggbb" value becomes an sRGB palette colour of its name, in
// document order. Both namespace generations are read.
namespace vantel::SOCImporter {

/// A colour table that cannot be read.
class SOCError : public std::exception {
 public:
  enum Case { invalidXML, notColorTable, tooLarge };

  explicit SOCError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const SOCError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name (the last path
/// component without its final extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`. Throws
/// `SOCError` for text that is no readable XML, a root other than a colour
/// table, or a document beyond the reader's bounds; colours without a usable
/// value are skipped.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::SOCImporter
