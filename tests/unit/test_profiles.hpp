#pragma once
// ICC profiles that Little CMS writes on the spot, for readers of formats
// that embed profiles.

#include <lcms2.h>

#include "vantel/platform/foundation/data.hpp"

namespace vantel::test {

/// sRGB's primaries and white with linear curves, as Krita's scene-linear
/// "sRGB-elle-V2-g10.icc" is: linear 0.25 is sRGB 0.537 (137 of 255).
inline platform::Data linearSRGBProfile() {
  const cmsCIExyY d65{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
  cmsFreeToneCurve(linear);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  platform::Data bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace vantel::test
