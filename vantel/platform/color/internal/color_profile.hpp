#pragma once
// Internal to the colour layer: not installed.

#include <lcms2.h>

#include <optional>

#include "vantel/platform/color/color_space.hpp"

namespace vantel::platform {

// The transfer curve of a built-in RGB space, extended to values below 0 by
// mirroring, so that colours outside a space's gamut survive a conversion
// into it and back (as extended-range spaces do).
struct TransferCurve {
  enum class Kind { srgb, gamma } kind;
  double gamma = 1;

  double linear(double encoded) const;
  double encoded(double linear) const;
};

struct ColorSpace::Profile {
  cmsHPROFILE handle;
  ColorSpace::Model model;
  Data bytes;  // the ICC profile an embedded space came from; empty for built-in spaces
  // Built-in RGB spaces: the same primaries with linear curves, and the curve.
  cmsHPROFILE linearHandle = nullptr;
  std::optional<TransferCurve> curve;

  Profile(cmsHPROFILE h, ColorSpace::Model m, Data b = {}) : handle(h), model(m), bytes(std::move(b)) {}
  ~Profile() {
    cmsCloseProfile(handle);
    if (linearHandle != nullptr) cmsCloseProfile(linearHandle);
  }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
};

}  // namespace vantel::platform
