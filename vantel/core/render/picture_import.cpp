#include "vantel/core/render/picture_import.hpp"

#include <exception>
#include <new>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/library_load_error.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PictureImport {

bool isForeignFormat(const platform::URL& url) {
  const std::string extension = platform::unicode::lowercased(url.pathExtension());
  return extension != Palette::fileExtension && PaletteFileService::canImport(extension);
}

std::optional<ImportResult> importForPicture(const platform::URL& url, std::size_t maximumColors) {
  try {
    return PaletteFileService::import(url, ImportOptions{.convertLab = true,
                                                         .maximumBytes = platform::defaultMaximumFileBytes,
                                                         .maximumColors = maximumColors});
  } catch (const platform::CocoaError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;  // says nothing about the file
  } catch (const platform::LibraryLoadError&) {
    throw;  // nor does this
  } catch (const std::exception&) {
    return std::nullopt;  // each reader's own error type
  }
}

}  // namespace vantel::PictureImport
