#pragma once

#include <cstdint>
#include <string>

#include "vantel/core/model/palette.hpp"

namespace vantel {

/// What every palette reader returns.
struct ImportResult {
  Palette palette;
  /// "ASE", "CLR" or "color-palette".
  std::string sourceFormat;
  /// The number of colours in `palette`.
  std::int64_t importedCount = 0;
};

}  // namespace vantel
