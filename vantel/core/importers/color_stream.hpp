#pragma once

#include "vantel/core/importers/import_result.hpp"
#include "vantel/core/model/palette_color.hpp"

namespace vantel {

/// Where a reader that can hands over its colours as it makes them, so that
/// a large palette is never held whole (`ImportOptions::stream`). Such a
/// reader first checks everything that can fail, then calls `begin` once
/// with the result it returns, whose palette has no colours, and `color`
/// with each colour that palette would hold, in order. Readers that cannot
/// keep their colours in the result and never call it.
class ColorStream {
 public:
  virtual ~ColorStream() = default;
  virtual void begin(const ImportResult& result) = 0;
  virtual void color(const PaletteColor& color) = 0;
};

}  // namespace vantel
