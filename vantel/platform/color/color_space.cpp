#include "vantel/platform/color/color_space.hpp"

#include "vantel/platform/color/internal/color_profile.hpp"

#include <lcms2_plugin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace vantel::platform {
namespace {

using Model = ColorSpace::Model;

// The sRGB transfer curve of IEC 61966-2-1 as ICC parametric type 4:
// Y = ((a X + b) ^ g) for X >= d, Y = c X below.
constexpr cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
// D65 in xyY, CIE 15: x 0.3127, y 0.3290.
constexpr cmsCIExyY d65{0.3127, 0.3290, 1.0};

cmsToneCurve* gammaCurve(double gamma) { return cmsBuildGamma(nullptr, gamma); }

cmsHPROFILE rgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve, cmsContext context = nullptr) {
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfileTHR(context, &d65, &primaries, curves);
  cmsFreeToneCurve(curve);
  return profile;
}

// Little CMS samples every parametric curve it makes 4,096 times, and a
// transform makes the reverse of each curve of its output profile: with
// pow, about 1 million instructions a curve, 1.7 million for the reverse
// sRGB curve (two pows a value). The built-in spaces' gamma 1 and sRGB
// curves are made in a context of their own that evaluates them as Little
// CMS does, operation for operation (so each value is the same double),
// but gamma 1 as the identity (pow(x, 1) is x: checked for every float,
// which is what a transform's stages pass, and for the samples) and the
// reverse sRGB curve's samples, the same for each of a profile's three
// curves, worked out once.
cmsFloat64Number reverseSRGB(const cmsFloat64Number p[10], cmsFloat64Number threshold, cmsFloat64Number x) {
  return x >= threshold ? (std::pow(x, 1.0 / p[0]) - p[2]) / p[1] : x / p[3];
}

cmsFloat64Number reverseThreshold(const cmsFloat64Number p[10]) {
  const cmsFloat64Number e = p[1] * p[4] + p[2];
  return e < 0 ? 0 : std::pow(e, p[0]);
}

constexpr int curveSamples = 4096;  // Little CMS's table of a parametric curve

const std::array<cmsFloat64Number, curveSamples>& reverseSRGBSamples() {
  static const auto samples = [] {
    std::array<cmsFloat64Number, curveSamples> made{};
    const cmsFloat64Number threshold = reverseThreshold(srgbCurve);
    for (int i = 0; i < curveSamples; ++i)
      made[static_cast<std::size_t>(i)] =
          reverseSRGB(srgbCurve, threshold, static_cast<cmsFloat64Number>(i) / (curveSamples - 1));
    return made;
  }();
  return samples;
}

cmsFloat64Number builtInCurves(cmsInt32Number type, const cmsFloat64Number p[10], cmsFloat64Number x) {
  switch (type) {
    case 1:
    case -1:
      if (x < 0) return std::fabs(p[0] - 1) < 0.0001 ? x : 0;
      if (p[0] == 1) return x;
      return type > 0 ? std::pow(x, p[0]) : std::pow(x, 1 / p[0]);
    case 4:
      if (x >= p[4]) {
        const cmsFloat64Number e = p[1] * x + p[2];
        return e > 0 ? std::pow(e, p[0]) : 0;
      }
      return x * p[3];
    case -4:
      if (std::equal(p, p + std::size(srgbCurve), srgbCurve) && x >= 0 && x <= 1) {
        const auto i = static_cast<std::size_t>(x * (curveSamples - 1) + 0.5);
        if (static_cast<cmsFloat64Number>(i) / (curveSamples - 1) == x) return reverseSRGBSamples()[i];
      }
      return reverseSRGB(p, reverseThreshold(p), x);
    default: return 0;  // no other type is made in the context
  }
}

cmsContext builtInContext() {
  static cmsPluginParametricCurves plugin{
      {cmsPluginMagicNumber, 2000, cmsPluginParametricCurveSig, nullptr}, 2, {1, 4}, {1, 5}, builtInCurves};
  static const cmsContext context = cmsCreateContext(&plugin, nullptr);
  return context;
}

cmsToneCurve* srgbToneCurve() { return cmsBuildParametricToneCurve(builtInContext(), 4, srgbCurve); }

// A built-in RGB space: the profile Little CMS converts with, and a twin with
// linear curves through which conversions between built-in spaces run with
// our mirrored curves, unbounded.
std::shared_ptr<const ColorSpace::Profile> builtInRGB(const cmsCIExyYTRIPLE& primaries, TransferCurve curve) {
  auto profile = std::make_shared<ColorSpace::Profile>(
      [primaries, curve] {
        return curve.kind == TransferCurve::Kind::srgb ? rgbProfile(primaries, srgbToneCurve(), builtInContext())
                                                       : rgbProfile(primaries, gammaCurve(curve.gamma));
      },
      Model::rgb,
      [primaries] {
        const cmsContext context = builtInContext();
        return rgbProfile(primaries, cmsBuildGamma(context, 1.0), context);
      });
  profile->curve = curve;
  return profile;
}

// A built-in grey space with the sRGB curve, or a gamma curve.
std::shared_ptr<const ColorSpace::Profile> builtInGray(std::optional<double> gamma) {
  return std::make_shared<const ColorSpace::Profile>(
      [gamma] {
        cmsToneCurve* curve = gamma ? gammaCurve(*gamma) : srgbToneCurve();
        cmsHPROFILE profile = cmsCreateGrayProfileTHR(gamma ? nullptr : builtInContext(), &d65, curve);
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
  static const ColorSpace space(Kind::genericGray, builtInGray(1.8));
  return space;
}

const ColorSpace& ColorSpace::deviceGray() {
  static const ColorSpace space(Kind::deviceGray, builtInGray(std::nullopt));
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
