#pragma once

#include <exception>
#include <functional>
#include <string>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/color_list/color_list.hpp"
#include "vantel/platform/foundation/url.hpp"

// Reads macOS colour-list (.clr) files through the colour-list service; each
// key becomes a colour of that name, converted to sRGB bytes.
namespace vantel::CLRImporter {

class CLRError : public std::exception {
 public:
  enum Case { loadFailed, emptyList };

  explicit CLRError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const CLRError& other) const { return value == other.value; }

  Case value;
};

/// Opens the file as a list named after its base name (the last path
/// component without its final extension); `loadFailed` when it cannot be
/// read as a colour list.
ImportResult importPalette(const platform::URL& url);

/// The list's colours in key order, keys without a colour skipped; the
/// palette is named `sourceName`, else the list's name, else "Imported".
/// `emptyList` when the list has no keys at all.
ImportResult importPalette(const platform::ColorList& list, const std::string& sourceName);

/// As above, keeping at most `options.maximumColors` colours (all counted).
ImportResult importPalette(const platform::ColorList& list, const std::string& sourceName,
                           const ImportOptions& options);

}  // namespace vantel::CLRImporter

template <>
struct std::hash<vantel::CLRImporter::CLRError> {
  std::size_t operator()(const vantel::CLRImporter::CLRError& error) const noexcept {
    return std::hash<int>{}(error.value);
  }
};
