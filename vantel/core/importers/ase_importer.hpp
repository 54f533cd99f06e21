#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads swatch-exchange (.ase) files: every RGB, CMYK and Gray colour entry
// becomes an sRGB palette colour, in file order; anything else is skipped,
// LAB entries too unless the options ask for them.
namespace vantel::ASEImporter {

/// A damaged swatch-exchange file.
class ASEError : public std::exception {
 public:
  enum Case { invalidHeader, unsupportedBlock, truncatedData };

  explicit ASEError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ASEError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name (the last path
/// component without its final extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`. Throws
/// `ASEError` for a wrong header or data that ends inside a block.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

/// As above; with `convertLab`, LAB entries (D50, L stored from 0 to 1)
/// become sRGB colours too, in their place in the file.
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options);

}  // namespace vantel::ASEImporter
