#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads lospec's .hex palettes: one six-digit hex colour a line, a leading
// "#" allowed, blank lines skipped. They hold no names or opacities.
namespace vantel::HEXImporter {

/// A file that is not a hex palette.
class HEXError : public std::exception {
 public:
  enum Case { invalidColorLine, noColors };

  explicit HEXError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const HEXError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name (the last path
/// component without its final extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`, keeping at
/// most `options.maximumColors` colours (all counted). Throws
/// `invalidColorLine` for a line that is no colour, `noColors` for a file
/// without a colour line.
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options = {});

}  // namespace vantel::HEXImporter
