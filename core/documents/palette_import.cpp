#include "vantel/core/documents/palette_import.hpp"

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/importers/ase_importer.hpp"
#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaletteFileService {

ImportResult import(const platform::URL& url) {
  const std::string extension = platform::unicode::lowercased(url.pathExtension());
  if (extension == "ase") return ASEImporter::importPalette(url);
  if (extension == "clr") return CLRImporter::importPalette(url);
  if (extension == Palette::fileExtension) {
    Palette palette = load(url);
    const auto count = static_cast<std::int64_t>(palette.colors.size());
    return ImportResult{std::move(palette), "color-palette", count};
  }
  throw platform::CocoaError(platform::CocoaError::fileReadUnsupportedScheme);
}

}  // namespace vantel::PaletteFileService
