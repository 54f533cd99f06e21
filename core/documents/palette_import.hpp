#pragma once

#include "vantel/core/importers/import_result.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::PaletteFileService {

/// Imports any supported palette file, choosing the reader by the
/// lower-cased last extension: "ase", "clr", or "color-palette" (read as
/// `load` reads it). Each reader's errors pass unchanged; any other
/// extension is the Cocoa error 262, before anything is read.
ImportResult import(const platform::URL& url);

}  // namespace vantel::PaletteFileService
