#pragma once

namespace vantel::platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

/// A rectangle by its origin and size, as given: the size may be negative.
/// The accessors work on the standardized rectangle, whose size is never
/// negative, measuring a negative extent from the other edge.
struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  /// The same area with a size that is not negative.
  Rect standardized() const;
  double width() const;
  double height() const;
  double minX() const;
  double minY() const;
  double maxY() const;
  /// The standardized rectangle shrunk by dx on the left and right and dy at
  /// the bottom and top; the empty rectangle when a side would be negative.
  Rect insetBy(double dx, double dy) const;
  /// No area: a zero width or height (the empty rectangle among them).
  bool isEmpty() const;

  bool operator==(const Rect&) const = default;
};

}  // namespace vantel::platform
