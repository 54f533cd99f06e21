#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Photoshop swatch (.aco) files: the version 2 section with its names
// when it is there and whole, else the version 1 section. RGB, HSB, CMYK,
// Lab and grayscale swatches become sRGB palette colours in file order;
// catalogue colours (Pantone and the like) and unknown spaces are skipped.
namespace vantel::ACOImporter {

/// A damaged Photoshop swatch file.
class ACOError : public std::exception {
 public:
  enum Case { invalidHeader, truncatedData };

  explicit ACOError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ACOError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name (the last path
/// component without its final extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`. Throws
/// `invalidHeader` when the file starts with a version other than 1 or 2,
/// `truncatedData` when its first section ends early.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

}  // namespace vantel::ACOImporter
