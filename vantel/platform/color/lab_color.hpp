#pragma once

#include <array>

namespace vantel::platform {

/// A CIE Lab colour relative to the D50 white (L 0..100), as sRGB
/// components 0..1: relative colorimetric, clamped to the sRGB gamut.
std::array<double, 3> sRGBFromLabD50(double lightness, double a, double b);

}  // namespace vantel::platform
