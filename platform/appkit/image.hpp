#pragma once

#include <cstdint>
#include <memory>

#include "vantel/platform/appkit/geometry.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform {

/// A picture of a size in points on an ARGB32 surface of size × scale
/// pixels (rounded up). Copies share the same pixels, as image objects do.
class Image {
 public:
  /// A transparent image. A size that is negative or not a number gives no
  /// pixels in that direction.
  explicit Image(Size size, double scale = 1);

  Size size() const { return size_; }
  double scale() const { return scale_; }
  int pixelWidth() const;
  int pixelHeight() const;

  /// One pixel as straight (not premultiplied) 8-bit red, green, blue and
  /// alpha; (0, 0) is the top-left pixel. Zero outside the image.
  std::uint32_t pixelRGBA(int x, int y) const;

  /// Draws the whole image scaled into `rect` of the current drawing
  /// destination, source-over, at full opacity.
  void drawInRect(const Rect& rect) const;

  /// PNG bytes: 8-bit RGBA, zlib level 1, no filtering (fast to write;
  /// desktop hosts re-encode thumbnails anyway).
  Data pngData() const;

  struct Surface;
  const Surface& surface() const { return *surface_; }

 private:
  Size size_;
  double scale_;
  std::shared_ptr<Surface> surface_;
};

}  // namespace vantel::platform
