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

namespace {

Image filled(Size size, double scale, Color color) {
  Image image(size, scale);
  ImageFocus focus(image);
  GraphicsContext::current()->fillColor = color;
  fill(Rect(0, 1, size.width - 1, size.height - 1), CompositingOperation::copy);
  return image;
}

std::vector<std::uint32_t> pixelsOf(const Image& image) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.pixelWidth() * image.pixelHeight()));
  image.copyPremultipliedARGB32(reinterpret_cast<std::uint8_t*>(pixels.data()),
                                static_cast<std::size_t>(image.pixelWidth()) * 4);
  return pixels;
}

}  // namespace

// A picture that goes with its drawing may hand its pixels to a destination
// nothing was drawn into: whatever the case, the destination ends as the
// same picture drawn by a copy, what was drawn before or after included, and
// a picture still held elsewhere keeps its own pixels.
TEST(ImageDrawing, APictureThatGoesDrawsAsACopyDraws) {
  const Color red = Color::colorWithRed(1, 0, 0, 1);
  const Color blue = Color::colorWithRed(0, 0, 1, 0.5);
  struct Case {
    const char* name;
    Size destination;
    double destinationScale;
    Size picture;
    double pictureScale;
    Rect rect;
    bool fillBefore;
    bool secondPicture;
    bool keepACopy;
  };
  const Case cases[] = {
      {"whole, alone", {8, 6}, 1, {8, 6}, 1, Rect(0, 0, 8, 6), false, false, false},
      {"whole at scale 2", {8, 6}, 2, {8, 6}, 2, Rect(0, 0, 8, 6), false, false, false},
      {"drawn over a fill", {8, 6}, 1, {8, 6}, 1, Rect(0, 0, 8, 6), true, false, false},
      {"a second picture over the first", {8, 6}, 1, {8, 6}, 1, Rect(0, 0, 8, 6), false, true, false},
      {"a copy kept", {8, 6}, 1, {8, 6}, 1, Rect(0, 0, 8, 6), false, true, true},
      {"scaled up", {8, 6}, 1, {4, 3}, 1, Rect(0, 0, 8, 6), false, false, false},
      {"pixels of another scale", {8, 6}, 1, {8, 6}, 2, Rect(0, 0, 8, 6), false, false, false},
      {"moved up", {8, 6}, 1, {8, 6}, 1, Rect(0, 1, 8, 6), false, false, false},
      {"moved right", {8, 6}, 1, {8, 6}, 1, Rect(1, 0, 8, 6), false, false, false},
      {"part of the destination", {8, 6}, 1, {8, 5}, 1, Rect(0, 1, 8, 5), false, false, false},
      {"a fractional side", {7.5, 6}, 1, {7.5, 6}, 1, Rect(0, 0, 7.5, 6), false, false, false},
  };
  for (const Case& c : cases) {
    auto draw = [&](bool going) {
      Image destination(c.destination, c.destinationScale);
      Image picture = filled(c.picture, c.pictureScale, red);
      std::vector<Image> copies;
      if (c.keepACopy) copies.push_back(picture);
      {
        ImageFocus focus(destination);
        if (c.fillBefore) {
          GraphicsContext::current()->fillColor = blue;
          fill(Rect(0, 0, 3, 3), CompositingOperation::sourceOver);
        }
        if (going)
          std::move(picture).drawInRect(c.rect);
        else
          picture.drawInRect(c.rect);
        if (c.secondPicture) {
          Image second = filled(c.picture, c.pictureScale, blue);
          if (going)
            std::move(second).drawInRect(c.rect);
          else
            second.drawInRect(c.rect);
        }
        GraphicsContext::current()->fillColor = blue;
        fill(Rect(5, 4, 2, 2), CompositingOperation::sourceOver);
      }
      if (c.keepACopy) {
        EXPECT_EQ(pixelsOf(copies.front()), pixelsOf(filled(c.picture, c.pictureScale, red))) << c.name;
      }
      return pixelsOf(destination);
    };
    EXPECT_EQ(draw(true), draw(false)) << c.name;
  }
}
