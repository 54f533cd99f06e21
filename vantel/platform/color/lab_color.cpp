#include "vantel/platform/color/lab_color.hpp"

#include <lcms2.h>

#include <algorithm>

#include "vantel/platform/color/color_space.hpp"
#include "vantel/platform/color/internal/color_profile.hpp"

namespace vantel::platform {
namespace {

// One transform for the process: without a cache, Little CMS transforms
// may be used from several threads at once.
cmsHTRANSFORM labToSRGB() {
  static const cmsHTRANSFORM transform = [] {
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHTRANSFORM made = cmsCreateTransform(lab, TYPE_Lab_DBL, ColorSpace::sRGB().profile()->handle(), TYPE_RGB_DBL,
                                            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    return made;
  }();
  return transform;
}

}  // namespace

std::array<double, 3> sRGBFromLabD50(double lightness, double a, double b) {
  const cmsCIELab lab{lightness, a, b};
  std::array<double, 3> rgb{0, 0, 0};
  if (cmsHTRANSFORM transform = labToSRGB()) cmsDoTransform(transform, &lab, rgb.data(), 1);
  for (double& channel : rgb) channel = channel >= 0 ? std::min(channel, 1.0) : 0.0;  // NaN too
  return rgb;
}

}  // namespace vantel::platform
