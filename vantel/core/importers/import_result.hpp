#pragma once

#include <cstdint>
#include <string>

#include "vantel/core/model/palette.hpp"

namespace vantel {

/// What every palette reader returns.
struct ImportResult {
  Palette palette;
  /// The reader's name for the format: "ASE", "CLR", "GPL", "ACO", "ACT",
  /// "SOC", "KPL", "Procreate", "PAL", "ACB", "Paint.NET", "HEX", "Scribus",
  /// "SwatchBooker", "CSS" or
  /// "color-palette".
  std::string sourceFormat;
  /// The number of colours in `palette`; more when an import kept only the
  /// first `ImportOptions::maximumColors` of them.
  std::int64_t importedCount = 0;
  /// The groups the file sorted its colours into (ASE, Krita), and how many
  /// of the `importedCount` colours stood in one: the palette is one flat
  /// list.
  std::int64_t groupCount = 0;
  std::int64_t groupedCount = 0;
  /// Colour entries after the blocks the file declares (ASE), which are
  /// not read.
  std::int64_t entriesPastDeclaredCount = 0;
};

}  // namespace vantel
