#include "vantel/platform/foundation/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace vantel::platform {

Rect Rect::standardized() const { return Rect(minX(), minY(), width(), height()); }
double Rect::width() const { return std::fabs(size.width); }
double Rect::height() const { return std::fabs(size.height); }
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }

Rect Rect::insetBy(double dx, double dy) const {
  const double w = width() - 2 * dx;
  const double h = height() - 2 * dy;
  if (!(w >= 0) || !(h >= 0)) return Rect();
  return Rect(minX() + dx, minY() + dy, w, h);
}

bool Rect::isEmpty() const { return !(width() > 0) || !(height() > 0); }

}  // namespace vantel::platform
