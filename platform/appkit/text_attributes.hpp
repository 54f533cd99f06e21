#pragma once

#include "platform/appkit/color.hpp"
#include "platform/appkit/font.hpp"

namespace platform {

/// How a text is drawn: its font and its foreground colour, nothing else.
struct TextAttributes {
  Font font;
  Color foregroundColor;

  bool operator==(const TextAttributes&) const = default;
};

}  // namespace platform
