#include "vantel/core/documents/palette_import.hpp"

#include <algorithm>
#include <array>

#include "vantel/core/documents/palette_file.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/importers/acb_importer.hpp"
#include "vantel/core/importers/aco_importer.hpp"
#include "vantel/core/importers/act_importer.hpp"
#include "vantel/core/importers/ase_importer.hpp"
#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/core/importers/css_importer.hpp"
#include "vantel/core/importers/gpl_importer.hpp"
#include "vantel/core/importers/hex_importer.hpp"
#include "vantel/core/importers/kpl_importer.hpp"
#include "vantel/core/importers/paint_net_importer.hpp"
#include "vantel/core/importers/pal_importer.hpp"
#include "vantel/core/importers/procreate_importer.hpp"
#include "vantel/core/importers/sbz_importer.hpp"
#include "vantel/core/importers/scribus_importer.hpp"
#include "vantel/core/importers/soc_importer.hpp"
#include "vantel/platform/color_list/color_list.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaletteFileService {
namespace {

ImportResult documentResult(Palette palette) {
  const auto count = static_cast<std::int64_t>(palette.colors.size());
  return ImportResult{std::move(palette), "color-palette", count};
}

// A document decoded as `decode` does, all or nothing, keeping the colours
// that the options allow.
ImportResult documentResult(const platform::Data& data, const ImportOptions& options) {
  platform::JSONDecoder decoder;
  const platform::JSONNode& root = decoder.parse(data, PaletteFile::readShape());
  Palette palette = PaletteFile::decodePalette(root, options.maximumColors);
  const auto count = static_cast<std::int64_t>(root.member("colors").count());
  return ImportResult{std::move(palette), "color-palette", count};
}

using FileReader = ImportResult (*)(const platform::URL&);
using DataReader = ImportResult (*)(const platform::Data&, std::string, const ImportOptions&);

// Every reader, by the lower-cased extension it owns: one entry from a file
// (the plain import) and one from bytes (the executables' import).
struct Reader {
  std::string_view extension;
  FileReader fromFile;
  DataReader fromData;
};

const std::array readers{
    Reader{"ase", [](const platform::URL& url) { return ASEImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return ASEImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"clr", [](const platform::URL& url) { return CLRImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             const auto list = platform::ColorList::fromData(name, data, options.maximumColors);
             if (!list) throw CLRImporter::CLRError(CLRImporter::CLRError::loadFailed);
             return CLRImporter::importPalette(*list, name, options);
           }},
    Reader{"gpl", [](const platform::URL& url) { return GPLImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return GPLImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"aco", [](const platform::URL& url) { return ACOImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions&) {
             return ACOImporter::importPalette(data, std::move(name));
           }},
    Reader{"act", [](const platform::URL& url) { return ACTImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions&) {
             return ACTImporter::importPalette(data, std::move(name));
           }},
    Reader{"soc", [](const platform::URL& url) { return SOCImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return SOCImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"kpl", [](const platform::URL& url) { return KPLImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return KPLImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"swatches", [](const platform::URL& url) { return ProcreateImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return ProcreateImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"pal", [](const platform::URL& url) { return PALImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return PALImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"acb", [](const platform::URL& url) { return ACBImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return ACBImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"txt", [](const platform::URL& url) { return PaintNETImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return PaintNETImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"hex", [](const platform::URL& url) { return HEXImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return HEXImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"xml", [](const platform::URL& url) { return ScribusImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return ScribusImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"sbz", [](const platform::URL& url) { return SBZImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return SBZImporter::importPalette(data, std::move(name), options);
           }},
    Reader{"css", [](const platform::URL& url) { return CSSImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return CSSImporter::importPalette(data, std::move(name), CSSImporter::Dialect::css, options);
           }},
    Reader{"scss", [](const platform::URL& url) { return CSSImporter::importPalette(url); },
           [](const platform::Data& data, std::string name, const ImportOptions& options) {
             return CSSImporter::importPalette(data, std::move(name), CSSImporter::Dialect::scss, options);
           }},
    Reader{Palette::fileExtension, [](const platform::URL& url) { return documentResult(load(url)); },
           [](const platform::Data& data, std::string, const ImportOptions& options) {
             return documentResult(data, options);
           }},
};

const Reader& readerFor(std::string_view extensionText) {
  const std::string extension = platform::unicode::lowercased(extensionText);
  const auto found =
      std::find_if(readers.begin(), readers.end(), [&](const Reader& r) { return r.extension == extension; });
  if (found == readers.end()) throw platform::CocoaError(platform::CocoaError::fileReadUnsupportedScheme);
  return *found;
}

}  // namespace

ImportResult import(const platform::URL& url) { return readerFor(url.pathExtension()).fromFile(url); }

ImportResult import(const platform::URL& url, const ImportOptions& options) {
  const Reader& reader = readerFor(url.pathExtension());
  return reader.fromData(platform::readFile(url, options.maximumBytes), url.deletingPathExtension().lastPathComponent(),
                         options);
}

ImportResult importData(const platform::Data& data, std::string_view extension, std::string sourceName,
                        const ImportOptions& options) {
  return readerFor(extension).fromData(data, std::move(sourceName), options);
}

bool canImport(std::string_view extensionText) {
  const std::string extension = platform::unicode::lowercased(extensionText);
  return std::any_of(readers.begin(), readers.end(), [&](const Reader& r) { return r.extension == extension; });
}

}  // namespace vantel::PaletteFileService
