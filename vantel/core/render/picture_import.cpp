#include "vantel/core/render/picture_import.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <utility>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/library_load_error.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PictureImport {
namespace {

// The comments of data/vantel-palette.xml, which file managers show as the
// file's type; .pal files are told apart by their content, as there.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> titles{{
    {"ase", "Adobe swatch exchange palette"},
    {"aco", "Photoshop colour swatches"},
    {"act", "Adobe colour table"},
    {"acb", "Adobe colour book"},
    {"clr", "macOS colour list"},
    {"gpl", "GIMP palette"},
    {"kpl", "Krita palette"},
    {"soc", "LibreOffice colour table"},
    {"swatches", "Procreate swatches"},
    {"pal", "JASC palette"},
    {"txt", "Paint.NET palette"},
    {"xml", "Scribus swatches"},
    {"sbz", "SwatchBooker swatch book"},
    {"css", "CSS colours"},
}};

}  // namespace

bool isForeignFormat(const platform::URL& url) {
  const std::string extension = platform::unicode::lowercased(url.pathExtension());
  return extension != Palette::fileExtension && PaletteFileService::canImport(extension);
}

std::string formatTitle(std::string_view extensionText, std::string_view leadingBytes) {
  const std::string extension = platform::unicode::lowercased(extensionText);
  if (extension == "pal" && leadingBytes.substr(0, 4) == "RIFF") return "RIFF palette";
  if (extension == "scss") return formatTitle("css");
  for (const auto& [known, title] : titles)
    if (known == extension) return std::string(title);
  return platform::unicode::uppercased(extension) + " palette";
}

std::optional<ImportResult> importForPicture(const platform::URL& url, Naming naming, std::size_t maximumColors) {
  const ImportOptions options{
      .convertLab = true, .maximumBytes = platform::defaultMaximumFileBytes, .maximumColors = maximumColors};
  const std::string extension = url.pathExtension();
  const platform::Data bytes = platform::readFile(url, options.maximumBytes);
  std::string name = naming == Naming::baseName
                         ? url.deletingPathExtension().lastPathComponent()
                         : formatTitle(extension, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::min<std::size_t>(bytes.size(), 4)));
  try {
    return PaletteFileService::importData(bytes, extension, std::move(name), options);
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
