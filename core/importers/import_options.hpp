#pragma once

#include <cstddef>

namespace vantel {

/// How the executables import foreign palette files, beside the plain
/// import that keeps each reader's own rules.
struct ImportOptions {
  /// Lab entries are converted to sRGB instead of skipped.
  bool convertLab = false;
  /// A file larger than this is refused before it is read whole.
  std::size_t maximumBytes = std::size_t{256} << 20;
};

}  // namespace vantel
