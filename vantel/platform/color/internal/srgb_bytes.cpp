#include "vantel/platform/color/internal/srgb_bytes.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "vantel/platform/color/internal/color_profile.hpp"

// Converting a colour list's colours took most of its reading time: two
// powers per component and the colour engine's pipeline. Only bytes are
// wanted, so the work is cut where it cannot change them.
//
// Between built-in spaces the engine runs through linear twins (see
// Color::converted), so the conversion is: the source curve, the engine's
// pipeline of matrices, the sRGB curve. Its pipeline works in single
// precision: each of its stages (the colorant matrix into XYZ, two scalings
// of XYZ, the inverse sRGB matrix) rounds its results to a float, and the
// input is rounded too. Its result differs from the exact product by at
// most a few units of 2^-24 of |inverse sRGB| x |colorants| x |linear
// components|, the matrix taken from it here by as much again, and the
// tables below by 1e-12 relatively. A component whose linear value lies
// further than 32 such units from every boundary between bytes gets the
// same byte either way; one nearer (a few in a hundred) is left to the
// engine.
namespace vantel::platform::srgbbytes {
namespace {

constexpr double unit = 1.0 / (1 << 24);
constexpr double margin = 32 * unit;

// x^gamma for 2^lowest <= x < 2^highest, within 1e-12 relatively: the
// power of the binary exponent from one table, that of the mantissa from a
// table of 256 midpoints and three terms of its series (|d| < 1/512).
class PowerTable {
 public:
  static constexpr int lowest = -64, highest = 16;

  explicit PowerTable(double gamma)
      : c1_(gamma), c2_(gamma * (gamma - 1) / 2), c3_(gamma * (gamma - 1) * (gamma - 2) / 6) {
    for (std::size_t i = 0; i < 256; ++i) {
      midpoint_[i] = 1 + (static_cast<double>(i) + 0.5) / 256;
      inverse_[i] = 1 / midpoint_[i];
      ofMidpoint_[i] = std::pow(midpoint_[i], gamma);
    }
    for (int e = lowest; e < highest; ++e) ofTwo_[static_cast<std::size_t>(e - lowest)] = std::pow(2.0, e * gamma);
  }

  std::optional<double> operator()(double x) const {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if ((bits >> 63) != 0 || exponent < lowest || exponent >= highest) return std::nullopt;
    const auto i = static_cast<std::size_t>((bits >> 44) & 0xFF);
    const double mantissa = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
    const double d = (mantissa - midpoint_[i]) * inverse_[i];
    return ofTwo_[static_cast<std::size_t>(exponent - lowest)] * ofMidpoint_[i] * (1 + d * (c1_ + d * (c2_ + d * c3_)));
  }

 private:
  double c1_, c2_, c3_;
  std::array<double, 256> midpoint_{}, inverse_{}, ofMidpoint_{};
  std::array<double, highest - lowest> ofTwo_{};
};

// What one source space needs: its curve, the pipeline's matrix into linear
// sRGB, and the weights that bound the pipeline's rounding.
struct Path {
  TransferCurve curve;
  PowerTable power;
  double matrix[3][3];
  double weights[3][3];  // |inverse sRGB colorants| x |source colorants|
  bool usable = false;
};

bool colorants(cmsHPROFILE profile, double into[3][3]) {
  const cmsTagSignature tags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
  for (int j = 0; j < 3; ++j) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[j]));
    if (xyz == nullptr) return false;
    into[0][j] = xyz->X;
    into[1][j] = xyz->Y;
    into[2][j] = xyz->Z;
  }
  return true;
}

bool inverted(const double m[3][3], double into[3][3]) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!(std::fabs(det) > 1e-9)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      into[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  return true;
}

Path makePath(const ColorSpace& space) {
  const auto& from = space.profile();
  const auto& to = ColorSpace::sRGB().profile();
  Path path{
      *from->curve, PowerTable(from->curve->kind == TransferCurve::Kind::gamma ? from->curve->gamma : 2.4), {}, {}};
  // The matrix is what the engine's own transform gives for each primary,
  // made as Color::converted makes it.
  cmsHTRANSFORM transform = cmsCreateTransform(from->linearHandle(), TYPE_RGB_DBL, to->linearHandle(), TYPE_RGB_DBL,
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
  if (transform == nullptr) return path;
  for (int j = 0; j < 3; ++j) {
    double in[3] = {0, 0, 0}, out[3] = {0, 0, 0};
    in[j] = 1;
    cmsDoTransform(transform, in, out, 1);
    for (int i = 0; i < 3; ++i) path.matrix[i][j] = out[i];
  }
  cmsDeleteTransform(transform);
  double source[3][3], target[3][3], inverse[3][3];
  if (!colorants(from->linearHandle(), source) || !colorants(to->linearHandle(), target) || !inverted(target, inverse))
    return path;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      path.weights[i][j] = 0;
      for (int k = 0; k < 3; ++k) path.weights[i][j] += std::fabs(inverse[i][k]) * std::fabs(source[k][j]);
    }
  path.usable = true;
  return path;
}

const Path* pathFor(const ColorSpace& space) {
  switch (space.kind()) {
    case ColorSpace::Kind::genericRGB: {
      static const Path path = makePath(space);
      return path.usable ? &path : nullptr;
    }
    case ColorSpace::Kind::deviceRGB: {
      static const Path path = makePath(space);
      return path.usable ? &path : nullptr;
    }
    case ColorSpace::Kind::displayP3: {
      static const Path path = makePath(space);
      return path.usable ? &path : nullptr;
    }
    default: return nullptr;
  }
}

// The linear value of a component, as TransferCurve::linear gives it.
std::optional<double> linear(const Path& path, double v) {
  const double magnitude = std::fabs(v);
  if (magnitude == 0) return v;
  std::optional<double> result;
  if (path.curve.kind == TransferCurve::Kind::gamma)
    result = path.power(magnitude);
  else if (magnitude <= 0.04045)
    result = magnitude / 12.92;
  else
    result = path.power((magnitude + 0.055) / 1.055);
  if (!result) return std::nullopt;
  return std::copysign(*result, v);
}

// boundaries[k]: the linear sRGB value from which the byte is at least k,
// for k from 1 to 255; the inverse of the sRGB curve at (k - 0.5) / 255.
// They lie between 2^-13 and 1, so the exponent and the first five bits of
// the mantissa of a value there pick one of 416 slots, each with the byte
// of its lowest value; a slot spans at most a few boundaries.
struct Boundaries {
  static constexpr int lowestExponent = -13, slotBits = 5;
  static constexpr std::size_t slotCount = std::size_t{13} << slotBits;

  std::array<double, 256> at{};
  std::array<std::uint8_t, slotCount> byteOfSlot{};

  static std::uint64_t slotKey(double value) { return std::bit_cast<std::uint64_t>(value) >> (52 - slotBits); }

  Boundaries() {
    for (std::size_t k = 1; k < 256; ++k) {
      const double v = (static_cast<double>(k) - 0.5) / 255;
      at[k] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const std::uint64_t first = slotKey(std::ldexp(1.0, lowestExponent));
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
      const double lowest = std::bit_cast<double>((first + slot) << (52 - slotBits));
      byteOfSlot[slot] =
          static_cast<std::uint8_t>(std::upper_bound(at.begin() + 1, at.end(), lowest) - (at.begin() + 1));
    }
  }

  // The number of boundaries at or below `value`.
  std::size_t byteOf(double value) const {
    if (!(value >= at[1])) return 0;
    const std::uint64_t slot = slotKey(value) - slotKey(std::ldexp(1.0, lowestExponent));
    if (slot >= slotCount) return 255;  // at or above 1
    std::size_t byte = byteOfSlot[slot];
    while (byte < 255 && value >= at[byte + 1]) ++byte;
    return byte;
  }
};

const Boundaries& boundaries() {
  static const Boundaries table;
  return table;
}

std::optional<std::uint8_t> byteNear(double value, double uncertainty) {
  const Boundaries& bounds = boundaries();
  const std::size_t byte = bounds.byteOf(value);
  if (byte > 0 && value - bounds.at[byte] <= uncertainty) return std::nullopt;
  if (byte < 255 && bounds.at[byte + 1] - value <= uncertainty) return std::nullopt;
  return static_cast<std::uint8_t>(byte);
}

}  // namespace

std::uint8_t byteOf(double component) {
  const double scaled = std::round(component * 255.0);  // halves away from zero
  if (!(scaled > 0)) return 0;                          // negative, zero or not a number
  if (scaled > 255) return 255;
  return static_cast<std::uint8_t>(scaled);
}

std::optional<std::array<std::uint8_t, 3>> quickBytes(const ColorSpace& space, std::span<const double> components) {
  const Path* path = pathFor(space);
  if (path == nullptr || components.size() != 3) return std::nullopt;
  double in[3], magnitude[3];
  for (int j = 0; j < 3; ++j) {
    const auto value = linear(*path, components[static_cast<std::size_t>(j)]);
    if (!value) return std::nullopt;
    in[j] = *value;
    magnitude[j] = std::fabs(*value);
  }
  std::array<std::uint8_t, 3> bytes{};
  for (int i = 0; i < 3; ++i) {
    const double out = path->matrix[i][0] * in[0] + path->matrix[i][1] * in[1] + path->matrix[i][2] * in[2];
    const double bound =
        path->weights[i][0] * magnitude[0] + path->weights[i][1] * magnitude[1] + path->weights[i][2] * magnitude[2];
    const auto byte = byteNear(out, margin * bound + 1e-30);
    if (!byte) return std::nullopt;
    bytes[static_cast<std::size_t>(i)] = *byte;
  }
  return bytes;
}

}  // namespace vantel::platform::srgbbytes
