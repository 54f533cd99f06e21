#include "vantel/platform/color/color_space.hpp"

#include "vantel/platform/color/internal/color_profile.hpp"

#include <lcms2_plugin.h>

#include <cmath>

namespace vantel::platform {
namespace {

using Model = ColorSpace::Model;

// The sRGB transfer curve of IEC 61966-2-1 as ICC parametric type 4:
// Y = ((a X + b) ^ g) for X >= d, Y = c X below.
constexpr cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
// D65 in xyY, CIE 15: x 0.3127, y 0.3290.
constexpr cmsCIExyY d65{0.3127, 0.3290, 1.0};

cmsToneCurve* srgbToneCurve() { return cmsBuildParametricToneCurve(nullptr, 4, srgbCurve); }
cmsToneCurve* gammaCurve(double gamma) { return cmsBuildGamma(nullptr, gamma); }

cmsHPROFILE rgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve, cmsContext context = nullptr) {
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfileTHR(context, &d65, &primaries, curves);
  cmsFreeToneCurve(curve);
  return profile;
}

// Little CMS evaluates a gamma curve (ICC parametric type 1) with pow, and
// a transform reverses each curve of its output profile by sampling the
// reverse 4,096 times: about 1 million instructions a curve. The linear
// twins' curves, of gamma 1, are evaluated in a context of their own as the
// identity, which is what Little CMS makes of them: pow(x, 1) is x (checked
// for every float, which is what a transform's stages pass, and for the
// samples), and negative values pass a curve of gamma 1 unchanged.
cmsFloat64Number gammaCurves(cmsInt32Number type, const cmsFloat64Number params[10], cmsFloat64Number x) {
  if (params[0] == 1) return x;
  if (x < 0) return 0;  // no other gamma is made in the context
  return std::pow(x, type > 0 ? params[0] : 1 / params[0]);
}

cmsContext linearContext() {
  static cmsPluginParametricCurves plugin{
      {cmsPluginMagicNumber, 2000, cmsPluginParametricCurveSig, nullptr}, 1, {1}, {1}, gammaCurves};
  static const cmsContext context = cmsCreateContext(&plugin, nullptr);
  return context;
}

// A built-in RGB space: the profile Little CMS converts with, and a twin with
// linear curves through which conversions between built-in spaces run with
// our mirrored curves, unbounded.
std::shared_ptr<const ColorSpace::Profile> builtInRGB(const cmsCIExyYTRIPLE& primaries, TransferCurve curve) {
  auto profile = std::make_shared<ColorSpace::Profile>(
      [primaries, curve] {
        return rgbProfile(primaries,
                          curve.kind == TransferCurve::Kind::srgb ? srgbToneCurve() : gammaCurve(curve.gamma));
      },
      Model::rgb,
      [primaries] {
        const cmsContext context = linearContext();
        return rgbProfile(primaries, cmsBuildGamma(context, 1.0), context);
      });
  profile->curve = curve;
  return profile;
}

// A built-in grey space whose curve `makeCurve` makes.
std::shared_ptr<const ColorSpace::Profile> builtInGray(cmsToneCurve* (*makeCurve)()) {
  return std::make_shared<const ColorSpace::Profile>(
      [makeCurve] {
        cmsToneCurve* curve = makeCurve();
        cmsHPROFILE profile = cmsCreateGrayProfile(&d65, curve);
        cmsFreeToneCurve(curve);
        return profile;
      },
      Model::gray);
}

// sRGB primaries, IEC 61966-2-1 (the same as ITU-R BT.709).
constexpr cmsCIExyYTRIPLE srgbPrimaries{{0.640, 0.330, 1.0}, {0.300, 0.600, 1.0}, {0.150, 0.060, 1.0}};

}  // namespace

double TransferCurve::linear(double v) const {
  const double magnitude = std::fabs(v);
  const double result = kind == Kind::gamma    ? std::pow(magnitude, gamma)
                        : magnitude <= 0.04045 ? magnitude / 12.92
                                               : std::pow((magnitude + 0.055) / 1.055, 2.4);
  return std::copysign(result, v);
}

double TransferCurve::encoded(double v) const {
  const double magnitude = std::fabs(v);
  const double result = kind == Kind::gamma      ? std::pow(magnitude, 1 / gamma)
                        : magnitude <= 0.0031308 ? magnitude * 12.92
                                                 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  return std::copysign(result, v);
}

const ColorSpace& ColorSpace::sRGB() {
  static const ColorSpace space(Kind::sRGB, builtInRGB(srgbPrimaries, {TransferCurve::Kind::srgb}));
  return space;
}

const ColorSpace& ColorSpace::displayP3() {
  // DCI-P3 primaries (SMPTE EG 432-1) with D65 and the sRGB curve, as
  // Apple's Display P3 profile defines them.
  static const ColorSpace space(
      Kind::displayP3,
      builtInRGB({{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, {TransferCurve::Kind::srgb}));
  return space;
}

const ColorSpace& ColorSpace::genericRGB() {
  // macOS's Generic RGB profile: gamma 1.8, primaries R (0.630, 0.340),
  // G (0.295, 0.605), B (0.155, 0.077), D65 white. These numbers reproduce
  // macOS's own sRGB values of calibrated-RGB colour lists within 1 of 255.
  static const ColorSpace space(
      Kind::genericRGB,
      builtInRGB({{0.630, 0.340, 1.0}, {0.295, 0.605, 1.0}, {0.155, 0.077, 1.0}}, {TransferCurve::Kind::gamma, 1.8}));
  return space;
}

const ColorSpace& ColorSpace::deviceRGB() {
  static const ColorSpace space(Kind::deviceRGB, builtInRGB(srgbPrimaries, {TransferCurve::Kind::srgb}));
  return space;
}

const ColorSpace& ColorSpace::genericGray() {
  static const ColorSpace space(Kind::genericGray, builtInGray([] { return gammaCurve(1.8); }));
  return space;
}

const ColorSpace& ColorSpace::deviceGray() {
  static const ColorSpace space(Kind::deviceGray, builtInGray(srgbToneCurve));
  return space;
}

const ColorSpace& ColorSpace::deviceCMYK() {
  static const ColorSpace space(Kind::deviceCMYK, nullptr);
  return space;
}

const ColorSpace& ColorSpace::catalog() {
  static const ColorSpace space(Kind::catalog, nullptr);
  return space;
}

std::optional<ColorSpace> ColorSpace::fromICCProfile(const Data& bytes) {
  if (bytes.empty() || bytes.size() > (std::size_t{64} << 20)) return std::nullopt;
  cmsHPROFILE handle = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  if (handle == nullptr) return std::nullopt;
  Model model;
  switch (cmsGetColorSpace(handle)) {
    case cmsSigRgbData: model = Model::rgb; break;
    case cmsSigGrayData: model = Model::gray; break;
    default: cmsCloseProfile(handle); return std::nullopt;
  }
  // A profile that cannot take part in a transform is no use as a space;
  // the one that shows it can is the one its colours go to sRGB with.
  cmsHTRANSFORM probe =
      cmsCreateTransform(handle, model == Model::rgb ? TYPE_RGB_DBL : TYPE_GRAY_DBL, sRGB().profile()->handle(),
                         TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
  if (probe == nullptr) {
    cmsCloseProfile(handle);
    return std::nullopt;
  }
  auto profile = std::make_shared<Profile>(handle, model, bytes);
  profile->toSRGB = probe;
  return ColorSpace(Kind::icc, std::move(profile));
}

ColorSpace::Model ColorSpace::model() const {
  switch (kind_) {
    case Kind::deviceCMYK: return Model::cmyk;
    case Kind::catalog: return Model::none;
    default: return profile_->model;
  }
}

int ColorSpace::componentCount() const {
  switch (model()) {
    case Model::rgb: return 3;
    case Model::gray: return 1;
    case Model::cmyk: return 4;
    case Model::none: return 0;
  }
  return 0;
}

bool ColorSpace::operator==(const ColorSpace& other) const {
  if (kind_ != other.kind_) return false;
  if (kind_ != Kind::icc) return true;
  return profile_ == other.profile_ || profile_->bytes == other.profile_->bytes;
}

}  // namespace vantel::platform
