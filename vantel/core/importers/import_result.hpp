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
};

}  // namespace vantel
