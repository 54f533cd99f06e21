#include "platform/appkit/color.hpp"

#include "platform/appkit/graphics_context.hpp"

namespace platform {

Color Color::colorWithRed(double red, double green, double blue, double alpha) {
  return Color(ColorSpace::sRGB(), {red, green, blue}, alpha);
}

const Color& Color::windowBackgroundColor() {
  static const Color color = colorWithRed(0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 1);
  return color;
}

const Color& Color::labelColor() {
  static const Color color = colorWithRed(0, 0, 0, 0.85);
  return color;
}

const Color& Color::secondaryLabelColor() {
  static const Color color = colorWithRed(0, 0, 0, 0.5);
  return color;
}

const Color& Color::whiteColor() {
  static const Color color = colorWithRed(1, 1, 1, 1);
  return color;
}

std::optional<Color> Color::converted(const ColorSpace& space) const {
  if (space == space_) return *this;
  return std::nullopt;
}

void Color::getRed(double& red, double& green, double& blue, double& alpha) const {
  if (!space_.isRGB()) return;
  red = components_[0];
  green = components_[1];
  blue = components_[2];
  alpha = alpha_;
}

void Color::setFill() const {
  if (GraphicsContext* context = GraphicsContext::current()) context->fillColor = *this;
}

}  // namespace platform
