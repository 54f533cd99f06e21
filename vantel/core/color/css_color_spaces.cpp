#include "vantel/core/color/css_color_spaces.hpp"

#include <algorithm>
#include <cmath>

namespace vantel::ColorEngine::CSSColorSpaces {
namespace {

using Triple = std::array<double, 3>;
using Matrix = std::array<Triple, 3>;

Triple times(const Matrix& m, const Triple& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// CSS Color 4's matrices.
constexpr Matrix displayP3ToXYZ{{{0.4865709486482162, 0.26566769316909306, 0.1982172852343625},
                                 {0.2289745640697488, 0.6917385218365064, 0.079286914093745},
                                 {0.0, 0.04511338185890264, 1.043944368900976}}};
constexpr Matrix xyzToLinearSRGB{{{3.2409699419045226, -1.537383177570094, -0.4986107602930034},
                                  {-0.9692436362808796, 1.8759675015077202, 0.04155505740717559},
                                  {0.05563007969699366, -0.20397695888897652, 1.0569715142428786}}};
// Bradford adaptation from the D50 white to D65.
constexpr Matrix d50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                           {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                           {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
constexpr Triple d50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// OKLab's own matrices, from linear sRGB.
constexpr Matrix linearSRGBToLMS{{{0.4122214708, 0.5363325363, 0.0514459929},
                                  {0.2119034982, 0.6806995451, 0.1073969566},
                                  {0.0883024619, 0.2817188376, 0.6299787005}}};
constexpr Matrix lmsToOKLab{{{0.2104542553, 0.7936177850, -0.0040720468},
                             {1.9779984951, -2.4285922050, 0.4505937099},
                             {0.0259040371, 0.7827717662, -0.8086757660}}};
constexpr Matrix okLabToLMS{
    {{1.0, 0.3963377774, 0.2158037573}, {1.0, -0.1055613458, -0.0638541728}, {1.0, -0.0894841775, -1.2914855480}}};
constexpr Matrix lmsToLinearSRGB{{{4.0767416621, -3.3077115913, 0.2309699292},
                                  {-1.2684380046, 2.6097574011, -0.3413193965},
                                  {-0.0041960863, -0.7034186147, 1.7076147010}}};

double encodedChannel(double linear) {
  const double magnitude = std::abs(linear);
  const double encoded = magnitude <= 0.0031308 ? 12.92 * magnitude : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  return std::copysign(encoded, linear);
}

Triple encodedSRGB(const OKLab& lab) {
  Triple lms = times(okLabToLMS, {lab.l, lab.a, lab.b});
  for (double& x : lms) x = x * x * x;
  Triple rgb = times(lmsToLinearSRGB, lms);
  for (double& x : rgb) x = encodedChannel(x);
  return rgb;
}

bool inGamut(const Triple& rgb) {
  constexpr double tolerance = 1e-6;  // what the round trip through OKLab costs
  return std::all_of(rgb.begin(), rgb.end(), [](double x) { return x >= -tolerance && x <= 1 + tolerance; });
}

Triple clipped(Triple rgb) {
  for (double& x : rgb) x = std::clamp(x, 0.0, 1.0);
  return rgb;
}

double distance(const OKLab& x, const OKLab& y) { return std::hypot(x.l - y.l, x.a - y.a, x.b - y.b); }

RGBA rgba(const Triple& rgb, double alpha) { return RGBA{rgb[0], rgb[1], rgb[2], alpha}; }

}  // namespace

Triple linearFromEncoded(const Triple& encoded) {
  Triple out;
  for (std::size_t i = 0; i < 3; ++i) {
    const double magnitude = std::abs(encoded[i]);
    const double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    out[i] = std::copysign(linear, encoded[i]);
  }
  return out;
}

OKLab okLabFromLinearSRGB(const Triple& linear) {
  Triple lms = times(linearSRGBToLMS, linear);
  for (double& x : lms) x = std::cbrt(x);
  const Triple lab = times(lmsToOKLab, lms);
  return {lab[0], lab[1], lab[2]};
}

Triple encodedFromLinear(const Triple& linear) {
  return {encodedChannel(linear[0]), encodedChannel(linear[1]), encodedChannel(linear[2])};
}

Triple linearSRGBFromLinearDisplayP3(const Triple& linear) {
  return times(xyzToLinearSRGB, times(displayP3ToXYZ, linear));
}

Triple linearSRGBFromXYZD65(const Triple& xyz) { return times(xyzToLinearSRGB, xyz); }

Triple linearSRGBFromXYZD50(const Triple& xyz) { return times(xyzToLinearSRGB, times(d50ToD65, xyz)); }

OKLab okLabFromLabD50(double l, double a, double b) {
  constexpr double kappa = 24389.0 / 27, epsilon = 216.0 / 24389;
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  auto inverse = [&](double f) { return f * f * f > epsilon ? f * f * f : (116 * f - 16) / kappa; };
  const Triple xyzD50{inverse(fx) * d50White[0], (l > kappa * epsilon ? fy * fy * fy : l / kappa) * d50White[1],
                      inverse(fz) * d50White[2]};
  return okLabFromLinearSRGB(linearSRGBFromXYZD50(xyzD50));
}

RGBA gamutMappedSRGB(const OKLab& origin, double alpha) {
  if (!(origin.l < 1)) return RGBA{1, 1, 1, alpha};  // NaN too: nothing better to show
  if (origin.l <= 0) return RGBA{0, 0, 0, alpha};
  const Triple direct = encodedSRGB(origin);
  if (inGamut(direct)) return rgba(clipped(direct), alpha);

  constexpr double justNoticeable = 0.02, precision = 0.0001;
  const double chroma = std::hypot(origin.a, origin.b);
  if (!(chroma > 0)) return rgba(clipped(direct), alpha);
  const double cosine = origin.a / chroma, sine = origin.b / chroma;
  auto atChroma = [&](double c) { return OKLab{origin.l, c * cosine, c * sine}; };
  auto clippedLab = [](const Triple& rgb) { return okLabFromLinearSRGB(linearFromEncoded(clipped(rgb))); };

  Triple result = clipped(direct);
  if (distance(clippedLab(direct), origin) < justNoticeable) return rgba(result, alpha);
  double low = 0, high = chroma;
  bool lowInGamut = true;
  while (high - low > precision) {
    const double c = (low + high) / 2;
    const OKLab current = atChroma(c);
    const Triple rgb = encodedSRGB(current);
    if (lowInGamut && inGamut(rgb)) {
      low = c;
      continue;
    }
    result = clipped(rgb);
    const double error = distance(clippedLab(rgb), current);
    if (error < justNoticeable) {
      if (justNoticeable - error < precision) break;
      lowInGamut = false;
      low = c;
    } else {
      high = c;
    }
  }
  return rgba(result, alpha);
}

RGBA gamutMappedSRGB(const Triple& encoded, double alpha) {
  if (inGamut(encoded)) return rgba(clipped(encoded), alpha);
  return gamutMappedSRGB(okLabFromLinearSRGB(linearFromEncoded(encoded)), alpha);
}

}  // namespace vantel::ColorEngine::CSSColorSpaces
