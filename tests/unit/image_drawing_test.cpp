#include <gtest/gtest.h>

#include "vantel/platform/drawing/drawing.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/drawing/image.hpp"

using namespace vantel::platform;

namespace {

Image opaqueSquare(double side) {
  Image image(Size{side, side}, 1);
  ImageFocus focus(image);
  GraphicsContext::current()->fillColor = Color::colorWithRed(1, 0.5, 0, 1);
  fill(Rect(0, 0, side, side), CompositingOperation::copy);
  return image;
}

}  // namespace

// An opaque picture drawn at another size is opaque to its last pixel: its
// edges sample nothing from outside it.
TEST(ImageDrawing, AnOpaquePictureDrawsOpaqueAtAnySize) {
  for (const double side : {10.0, 7.0}) {
    const Image source = opaqueSquare(side);
    for (const double target : {20.0, 5.0, 13.0, 10.0}) {
      Image drawn(Size{target, target}, 1);
      {
        ImageFocus focus(drawn);
        source.drawInRect(Rect(0, 0, target, target));
      }
      const int last = drawn.pixelWidth() - 1;
      for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {last / 2, 0}, {0, last / 2}})
        EXPECT_EQ(drawn.pixelRGBA(x, y) & 0xFF, 0xFFu) << side << " -> " << target << " at " << x << "," << y;
    }
  }
}
