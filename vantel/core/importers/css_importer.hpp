#pragma once

#include <exception>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads colours out of style sheets (.css, .scss): each custom property
// ("--name: value") and, in SCSS, each variable ("$name: value") whose value
// is one CSS colour (any form `ColorEngine::readCSSColor` reads) becomes a
// colour called `name`, in file order. A name declared again keeps its first colour; comments, other
// declarations and rules are skipped.
namespace vantel::CSSImporter {

/// The dialect a style sheet is read in.
enum class Dialect { css, scss };

/// A style sheet without colours.
class CSSError : public std::exception {
 public:
  enum Case { noColors };

  explicit CSSError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const CSSError& other) const { return value == other.value; }

  Case value;
};

/// Reads the file and imports it under its base name, in SCSS when its
/// extension is "scss" (any case). Read errors pass unchanged.
ImportResult importPalette(const platform::URL& url);

/// Imports a whole file's bytes as a palette named `sourceName`. Throws
/// `CSSError` when no declaration holds a colour.
ImportResult importPalette(const platform::Data& data, std::string sourceName, Dialect dialect);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::Data& data, std::string sourceName, Dialect dialect,
                           const ImportOptions& options);

}  // namespace vantel::CSSImporter
