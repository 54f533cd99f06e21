#include "vantel/core/documents/palette_import.hpp"

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/importers/ase_importer.hpp"
#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/core/importers/kpl_importer.hpp"
#include "vantel/core/importers/procreate_importer.hpp"
#include "vantel/core/importers/soc_importer.hpp"
#include "vantel/platform/appkit/color_list.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaletteFileService {
namespace {

ImportResult documentResult(Palette palette) {
  const auto count = static_cast<std::int64_t>(palette.colors.size());
  return ImportResult{std::move(palette), "color-palette", count};
}

}  // namespace

ImportResult import(const platform::URL& url) {
  const std::string extension = platform::unicode::lowercased(url.pathExtension());
  if (extension == "ase") return ASEImporter::importPalette(url);
  if (extension == "clr") return CLRImporter::importPalette(url);
  if (extension == "soc") return SOCImporter::importPalette(url);
  if (extension == "kpl") return KPLImporter::importPalette(url);
  if (extension == "swatches") return ProcreateImporter::importPalette(url);
  if (extension == Palette::fileExtension) return documentResult(load(url));
  throw platform::CocoaError(platform::CocoaError::fileReadUnsupportedScheme);
}

ImportResult import(const platform::URL& url, const ImportOptions& options) {
  if (!canImport(url.pathExtension())) throw platform::CocoaError(platform::CocoaError::fileReadUnsupportedScheme);
  return importData(platform::readFile(url), url.pathExtension(), url.deletingPathExtension().lastPathComponent(),
                    options);
}

ImportResult importData(const platform::Data& data, std::string_view extensionText, std::string sourceName,
                        const ImportOptions& options) {
  (void)options;
  const std::string extension = platform::unicode::lowercased(extensionText);
  if (extension == "ase") return ASEImporter::importPalette(data, std::move(sourceName));
  if (extension == "soc") return SOCImporter::importPalette(data, std::move(sourceName));
  if (extension == "kpl") return KPLImporter::importPalette(data, std::move(sourceName));
  if (extension == "swatches") return ProcreateImporter::importPalette(data, std::move(sourceName));
  if (extension == "clr") {
    const auto list = platform::ColorList::fromData(sourceName, data);
    if (!list) throw CLRImporter::CLRError(CLRImporter::CLRError::loadFailed);
    return CLRImporter::importPalette(*list, sourceName);
  }
  if (extension == Palette::fileExtension) return documentResult(decode(data));
  throw platform::CocoaError(platform::CocoaError::fileReadUnsupportedScheme);
}

bool canImport(std::string_view extensionText) {
  const std::string extension = platform::unicode::lowercased(extensionText);
  return extension == "ase" || extension == "clr" || extension == "soc" || extension == "kpl" ||
         extension == "swatches" || extension == Palette::fileExtension;
}

}  // namespace vantel::PaletteFileService
