#include "vantel/platform/drawing/views.hpp"

namespace vantel::platform {

std::optional<Image> ImageView::imageForWindow(double scale, Appearance appearance, std::optional<Size> size) const {
  if (!drawingHandler_) return image_;
  const DrawingAppearanceScope appearanceScope(appearance);
  const BackingScaleScope scaleScope(scale);
  return drawingHandler_(size.value_or(Size{frame_.width(), frame_.height()}));
}

}  // namespace vantel::platform
