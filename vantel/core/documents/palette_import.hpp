#pragma once

#include <string>
#include <string_view>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::PaletteFileService {

/// Imports any supported palette file, choosing the reader by the
/// lower-cased last extension: "ase", "aco", "act", "clr", "gpl", "soc",
/// "kpl", "swatches", "pal", "acb", "txt", "hex", or "color-palette" (read as
/// `load` reads it). Each reader's errors pass unchanged; any other
/// extension is the Cocoa error 262, before anything is read.
ImportResult import(const platform::URL& url);

/// The same choice of reader, with the executables' options; the palette
/// name of a foreign file is the file's base name.
ImportResult import(const platform::URL& url, const ImportOptions& options);

/// Imports a whole file's bytes, the reader chosen by `extension` (lower-cased
/// first) as for a file; `sourceName` names a foreign palette.
ImportResult importData(const platform::Data& data, std::string_view extension, std::string sourceName,
                        const ImportOptions& options);

/// Whether `import` has a reader for this extension (any case).
bool canImport(std::string_view extension);

}  // namespace vantel::PaletteFileService
