#pragma once

namespace platform {

/// A colour space. Spaces compare equal when they are the same space.
class ColorSpace {
 public:
  enum class Kind { sRGB };

  /// The IEC 61966-2-1 sRGB space: the space of drawing surfaces.
  static const ColorSpace& sRGB();

  Kind kind() const { return kind_; }
  /// The number of colour components, alpha not counted.
  int componentCount() const { return 3; }
  bool isRGB() const { return true; }

  bool operator==(const ColorSpace&) const = default;

 private:
  explicit constexpr ColorSpace(Kind kind) : kind_(kind) {}
  Kind kind_;
};

}  // namespace platform
