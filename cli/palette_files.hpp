#pragma once

#include <string>

#include "vantel/core/importers/import_result.hpp"

// Reading and writing palettes for the commands, with failures that name the file.
namespace vantel::cli {

/// Imports any supported palette file by its extension.
ImportResult importFile(const std::string& file);

/// Saves a palette document, atomically; an existing file is replaced only
/// with `force`.
void savePalette(const Palette& palette, const std::string& file, bool force);

}  // namespace vantel::cli
