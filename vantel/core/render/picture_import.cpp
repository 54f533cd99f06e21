#include "vantel/core/render/picture_import.hpp"

#include <array>
#include <exception>
#include <new>
#include <utility>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PictureImport {
namespace {

// The comments of data/vantel-palette.xml, which file managers show as the
// file's type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> titles{{
    {"ase", "Adobe swatch exchange palette"},
    {"aco", "Photoshop colour swatches"},
    {"act", "Adobe colour table"},
    {"clr", "macOS colour list"},
    {"gpl", "GIMP palette"},
    {"kpl", "Krita palette"},
    {"soc", "LibreOffice colour table"},
    {"swatches", "Procreate swatches"},
}};

}  // namespace

bool isForeignFormat(const platform::URL& url) {
  const std::string extension = platform::unicode::lowercased(url.pathExtension());
  return extension != Palette::fileExtension && PaletteFileService::canImport(extension);
}

std::string formatTitle(std::string_view extensionText) {
  const std::string extension = platform::unicode::lowercased(extensionText);
  for (const auto& [known, title] : titles)
    if (known == extension) return std::string(title);
  return platform::unicode::uppercased(extension) + " palette";
}

std::optional<ImportResult> importForPicture(const platform::URL& url, Naming naming) {
  const ImportOptions options{.convertLab = true,
                              .maximumBytes = platform::defaultMaximumFileBytes,
                              .maximumColors = PalettePreviewRenderer::maximumSwatches};
  const std::string extension = url.pathExtension();
  std::string name =
      naming == Naming::baseName ? url.deletingPathExtension().lastPathComponent() : formatTitle(extension);
  try {
    return PaletteFileService::importData(platform::readFile(url, options.maximumBytes), extension, std::move(name),
                                          options);
  } catch (const platform::CocoaError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;  // says nothing about the file
  } catch (const std::exception&) {
    return std::nullopt;  // each reader's own error type
  }
}

}  // namespace vantel::PictureImport
