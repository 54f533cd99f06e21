#include "platform/appkit/color_space.hpp"

namespace platform {

const ColorSpace& ColorSpace::sRGB() {
  static constexpr ColorSpace space(Kind::sRGB);
  return space;
}

}  // namespace platform
