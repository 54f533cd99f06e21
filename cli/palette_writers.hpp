#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "vantel/core/model/palette.hpp"

// The files `convert`, `merge` and `export` can write, one table for all:
// what --format names, the extension that chooses a writer, and the writer.
namespace vantel::cli {

struct PaletteWriter {
  /// What --format takes.
  std::string_view id;
  /// The output extension that chooses this writer, without the dot.
  std::string_view extension;
  /// Writes the palette as it goes.
  void (*write)(const Palette& palette, std::FILE* out);
};

/// Every writer this build has.
std::span<const PaletteWriter> paletteWriters();

/// The writer --format names; null for any other text.
const PaletteWriter* writerWithID(std::string_view id);

/// The writer of files with this extension (any case); null when none owns it.
const PaletteWriter* writerForExtension(std::string_view extension);

/// The palette document, written colour by colour: the same bytes as
/// `PaletteFileService::encode`, without the whole JSON tree in memory.
void writeDocument(const Palette& palette, std::FILE* out);

}  // namespace vantel::cli
