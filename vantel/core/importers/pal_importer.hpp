#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads the two palette files that share the extension .pal: JASC's text
// (Paint Shop Pro, Aseprite, the pixel-art collections) and Microsoft's RIFF
// palette. Both hold opaque RGB colours without names.
namespace vantel::PALImporter {

/// A .pal file of neither form, or a damaged one.
class PALError : public std::exception {
 public:
  enum Case { invalidHeader, unsupportedVersion, invalidColorCount, invalidColor, truncatedData };

  explicit PALError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const PALError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name (the last path
/// component without its final extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`, keeping at
/// most `options.maximumColors` colours (all counted). Throws
/// `invalidHeader` for a file of neither form, `unsupportedVersion` for a
/// JASC version other than 0100 or a RIFF one other than 0x0300,
/// `invalidColorCount` for a JASC count that is no number, `invalidColor`
/// for a JASC colour line that is not three values from 0 to 255, and
/// `truncatedData` when the colours end before their count does.
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options = {});

}  // namespace vantel::PALImporter
