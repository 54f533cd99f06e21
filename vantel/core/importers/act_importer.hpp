#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Adobe colour tables (.act): 256 RGB triples, optionally followed by
// the number of colours used and the index of the transparent one. Tables
// hold no names.
namespace vantel::ACTImporter {

/// A file that is not a colour table.
class ACTError : public std::exception {
 public:
  enum Case { invalidSize, invalidColorCount };

  explicit ACTError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ACTError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name (the last path
/// component without its final extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`. Throws
/// `invalidSize` unless there are exactly 768 or 772 bytes, and
/// `invalidColorCount` when the count of colours used is not 1 to 256.
/// A transparent index outside the colours used marks no colour, as 0xFFFF
/// does; the colour it marks gets opacity 0.
ImportResult importPalette(const platform::Data& data, std::string sourceName);

}  // namespace vantel::ACTImporter
