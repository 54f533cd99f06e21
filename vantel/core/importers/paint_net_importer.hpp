#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads Paint.NET palettes (.txt): lines starting with ";" are comments, one
// of them ";Palette Name: X" naming the palette; every other line that is
// eight hex digits AARRGGBB is a colour of opacity AA. Other lines are
// skipped, as Paint.NET skips them.
namespace vantel::PaintNETImporter {

/// A text that holds no Paint.NET colour.
class PaintNETError : public std::exception {
 public:
  enum Case { noColors };

  explicit PaintNETError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const PaintNETError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it; a palette without a name comment is named
/// after the file's base name (the last path component without its final
/// extension). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes, keeping at most `options.maximumColors`
/// colours (all counted); `sourceName` names a palette without a name
/// comment. Throws `noColors` for a text without a colour line.
ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options = {});

/// Whether the bytes begin with the header comment that Paint.NET and
/// lospec write, "; paint.net Palette File" (any case, blanks optional).
bool hasHeader(std::string_view text);

}  // namespace vantel::PaintNETImporter
