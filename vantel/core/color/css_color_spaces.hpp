#pragma once

#include <array>

#include "vantel/core/color/rgba.hpp"

// The colour spaces CSS colour texts are written in, as CSS Color 4 defines
// them, and its mapping of a colour outside sRGB into sRGB.
namespace vantel::ColorEngine::CSSColorSpaces {

/// OKLab coordinates: L from 0 to 1, a and b around 0.
struct OKLab {
  double l = 0, a = 0, b = 0;
};

/// Linear-light components of a gamma-encoded sRGB or Display P3 colour
/// (the two share the transfer curve), extended to values outside 0...1.
std::array<double, 3> linearFromEncoded(const std::array<double, 3>& encoded);

/// Gamma-encoded components of linear-light ones, extended the same way.
std::array<double, 3> encodedFromLinear(const std::array<double, 3>& linear);
std::array<double, 3> linearSRGBFromLinearDisplayP3(const std::array<double, 3>& linear);
/// Linear sRGB of CIE XYZ relative to the D65 white, or to D50 (adapted
/// with Bradford's transform, as CSS adapts it).
std::array<double, 3> linearSRGBFromXYZD65(const std::array<double, 3>& xyz);
std::array<double, 3> linearSRGBFromXYZD50(const std::array<double, 3>& xyz);

OKLab okLabFromLinearSRGB(const std::array<double, 3>& linear);
/// CIE Lab relative to D50, as CSS's lab() and lch() give it.
OKLab okLabFromLabD50(double l, double a, double b);

/// CSS's gamut mapping: a colour whose lightness is 0 or less is black, 1
/// or more white; one inside sRGB stays; any other loses OKLCH chroma at its
/// lightness and hue until clipping it to sRGB changes it by less than a
/// just-noticeable difference. Components 0...1 with `alpha` as `a`.
RGBA gamutMappedSRGB(const OKLab& origin, double alpha);
/// The same for gamma-encoded sRGB components, which stay exactly as they
/// are when inside sRGB.
RGBA gamutMappedSRGB(const std::array<double, 3>& encoded, double alpha);

}  // namespace vantel::ColorEngine::CSSColorSpaces
