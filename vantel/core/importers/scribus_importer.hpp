#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Scribus swatch files (.xml with the root SCRIBUSCOLORS): each COLOR
// element with a usable value becomes a palette colour of its NAME, in
// document order. "RGB" is sRGB, "CMYK" is converted naively; the SPACE
// forms later versions write (R G B 0..255, C M Y K 0..100, Lab from D50)
// come first, then CMYK, then RGB, as Scribus reads them.
namespace vantel::ScribusImporter {

/// A Scribus swatch file that cannot be read.
class ScribusError : public std::exception {
 public:
  enum Case { invalidXML, notScribusColors, tooLarge };

  explicit ScribusError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ScribusError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; the palette keeps the file's own name,
/// else it is the file's base name. Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes; `sourceName` names a file that has no name
/// of its own. Throws `ScribusError`; colours without a usable value are
/// skipped.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::ScribusImporter
