#pragma once
// Internal to the colour layer: not installed.

#include <lcms2.h>

#include <functional>
#include <mutex>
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

// A built-in space's Little CMS profiles are made on first use: a fresh
// process pays about 0.1 ms for the sRGB one's curves, and most pictures
// convert nothing, or only between built-in spaces through the linear twins.
struct ColorSpace::Profile {
  using Maker = std::function<cmsHPROFILE()>;

  ColorSpace::Model model;
  Data bytes;  // the ICC profile an embedded space came from; empty for built-in spaces
  // Built-in RGB spaces: the curve, for conversions through the linear twins.
  std::optional<TransferCurve> curve;

  Profile(cmsHPROFILE h, ColorSpace::Model m, Data b = {}) : model(m), bytes(std::move(b)), handle_(h) {
    std::call_once(madeHandle_, [] {});
  }
  Profile(Maker make, ColorSpace::Model m, Maker makeLinear = {})
      : model(m), make_(std::move(make)), makeLinear_(std::move(makeLinear)) {}
  // An embedded space: the transform into sRGB that showed the profile
  // usable, kept for its conversions into sRGB (made with the flags they
  // use); null otherwise.
  cmsHTRANSFORM toSRGB = nullptr;

  ~Profile() {
    if (toSRGB != nullptr) cmsDeleteTransform(toSRGB);
    if (handle_ != nullptr) cmsCloseProfile(handle_);
    if (linear_ != nullptr) cmsCloseProfile(linear_);
  }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  /// The profile Little CMS converts with.
  cmsHPROFILE handle() const {
    std::call_once(madeHandle_, [this] { handle_ = make_(); });
    return handle_;
  }
  /// Built-in RGB spaces: the same primaries with linear curves; else null.
  cmsHPROFILE linearHandle() const {
    std::call_once(madeLinear_, [this] { linear_ = makeLinear_ ? makeLinear_() : nullptr; });
    return linear_;
  }

 private:
  Maker make_, makeLinear_;
  mutable std::once_flag madeHandle_, madeLinear_;
  mutable cmsHPROFILE handle_ = nullptr, linear_ = nullptr;
};

}  // namespace vantel::platform
