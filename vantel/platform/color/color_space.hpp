#pragma once

#include <memory>
#include <optional>

#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform {

/// A colour space. Spaces compare equal when they are the same space (two
/// ICC spaces: the same profile bytes).
class ColorSpace {
 public:
  enum class Kind { sRGB, displayP3, genericRGB, deviceRGB, genericGray, deviceGray, deviceCMYK, icc, catalog };
  enum class Model { rgb, gray, cmyk, none };

  /// IEC 61966-2-1 sRGB: the space of drawing surfaces.
  static const ColorSpace& sRGB();
  /// Display P3: DCI-P3 primaries, D65 white, the sRGB curve.
  static const ColorSpace& displayP3();
  /// The "Generic RGB" space of colour lists: gamma 1.8, its own primaries, D65.
  static const ColorSpace& genericRGB();
  /// The device's RGB, taken to be sRGB, but a space of its own.
  static const ColorSpace& deviceRGB();
  /// Calibrated white: gamma 1.8 grey.
  static const ColorSpace& genericGray();
  /// The device's grey, taken to be the sRGB curve.
  static const ColorSpace& deviceGray();
  /// Uncalibrated CMYK, converted by the naive formula.
  static const ColorSpace& deviceCMYK();
  /// Named (catalogue) colours: no components, nothing to convert.
  static const ColorSpace& catalog();
  /// A space from an embedded ICC profile; nothing when Little CMS cannot
  /// open it or it is not an RGB, grey or CMYK profile.
  static std::optional<ColorSpace> fromICCProfile(const Data& profile);

  Kind kind() const { return kind_; }
  Model model() const;
  /// The number of colour components, alpha not counted.
  int componentCount() const;
  bool isRGB() const { return model() == Model::rgb; }

  bool operator==(const ColorSpace& other) const;

  struct Profile;
  /// The Little CMS profile behind the space (null for CMYK and catalogue).
  const std::shared_ptr<const Profile>& profile() const { return profile_; }

 private:
  ColorSpace(Kind kind, std::shared_ptr<const Profile> profile) : kind_(kind), profile_(std::move(profile)) {}
  Kind kind_;
  std::shared_ptr<const Profile> profile_;
};

}  // namespace vantel::platform
