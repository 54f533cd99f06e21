#pragma once

#include <cstddef>
#include <cstdint>

namespace vantel {

class ColorStream;

/// How the executables import foreign palette files, beside the plain
/// import that keeps each reader's own rules.
struct ImportOptions {
  /// Lab entries are converted to sRGB instead of skipped.
  bool convertLab = false;
  /// A file larger than this is refused before it is read whole, and no
  /// entry of an archive is inflated beyond it either.
  std::size_t maximumBytes = std::size_t{256} << 20;
  /// Colours past this many are counted but not kept: a picture shows only
  /// the first few, and a small file can hold millions.
  std::size_t maximumColors = SIZE_MAX;
  /// When set, the readers of GPL, HEX, Paint.NET, PAL and CSS files hand
  /// their colours to it instead of keeping them.
  ColorStream* stream = nullptr;
};

}  // namespace vantel
