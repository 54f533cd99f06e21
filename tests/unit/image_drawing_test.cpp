#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vantel/platform/drawing/drawing.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/drawing/image.hpp"
#include "tests/support/png_pixels.hpp"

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

// An opaque image is written without alpha, any other with it: either way
// every pixel reads back as it was, also where the only translucent pixel
// is the last one.
TEST(ImageDrawing, PNGKeepsEveryPixel) {
  struct Case {
    const char* name;
    Rect opaque;
    Rect translucent;
  };
  const Case cases[] = {
      {"opaque", Rect(0, 0, 9, 5), Rect()},
      {"one translucent pixel last", Rect(0, 0, 9, 5), Rect(8, 0, 1, 1)},
      {"translucent first row", Rect(0, 0, 9, 5), Rect(0, 4, 9, 1)},
      {"transparent beside opaque", Rect(0, 0, 4, 5), Rect()},
  };
  for (const Case& c : cases) {
    Image image(Size{9, 5}, 1);
    {
      ImageFocus focus(image);
      GraphicsContext::current()->fillColor = Color::colorWithRed(0.2, 0.6, 1, 1);
      fill(c.opaque, CompositingOperation::copy);
      GraphicsContext::current()->fillColor = Color::colorWithRed(1, 0, 0, 0.5);
      if (!c.translucent.isEmpty()) fill(c.translucent, CompositingOperation::copy);
    }
    std::vector<std::uint32_t> pixels(9 * 5);
    image.copyPremultipliedARGB32(reinterpret_cast<std::uint8_t*>(pixels.data()), 9 * 4);
    const vantel::test::PNGPixels png(image.pngData());
    ASSERT_TRUE(png.ok()) << c.name;
    ASSERT_EQ(png.width(), 9);
    ASSERT_EQ(png.height(), 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x)
        EXPECT_EQ(png.premultipliedARGB(x, y), pixels[y * 9 + x]) << c.name << " at " << x << "," << y;
  }
}
