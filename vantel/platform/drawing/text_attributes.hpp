#pragma once

#include "vantel/platform/color/color.hpp"
#include "vantel/platform/drawing/font.hpp"

namespace vantel::platform {

/// How a text is drawn: its font and its foreground colour, nothing else.
struct TextAttributes {
  Font font;
  Color foregroundColor;

  bool operator==(const TextAttributes&) const = default;
};

}  // namespace vantel::platform
