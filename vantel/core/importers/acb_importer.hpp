#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Adobe colour books (.acb, "8BCB"): every colour of an RGB, CMYK or
// Lab book becomes an sRGB palette colour named prefix + name + postfix, in
// book order; the placeholders that pad the picker's pages (no name, a
// blank code) are left out. CMYK is converted naively, Lab from D50.
namespace vantel::ACBImporter {

/// A damaged colour book, or one in a colour space the reader cannot size.
class ACBError : public std::exception {
 public:
  enum Case { invalidHeader, unsupportedColorSpace, truncatedData };

  explicit ACBError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ACBError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; a book without a title is named after the
/// file's base name (the last path component without its final extension).
/// Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes, keeping at most `options.maximumColors`
/// colours (all counted); `sourceName` names a book without a title. Throws
/// `invalidHeader` without the signature, `unsupportedColorSpace` for a
/// space other than RGB (0), CMYK (2) and Lab (7), and `truncatedData` when
/// the header or the colours end early.
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options = {});

}  // namespace vantel::ACBImporter
