#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vantel/platform/foundation/geometry.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform {

class GraphicsContext;

/// A picture of a size in points on an ARGB32 surface of size × scale
/// pixels (rounded up). Copies share the same pixels, as image objects do.
class Image {
 public:
  /// A transparent image at the thread's current backing scale (1 unless a
  /// BackingScaleScope says otherwise). A size that is negative or not a
  /// number gives no pixels in that direction.
  explicit Image(Size size);
  /// A transparent image of `scale` pixels per point (1 when the scale is not
  /// a positive number).
  Image(Size size, double scale);

  Size size() const { return size_; }
  double scale() const { return scale_; }
  int pixelWidth() const;
  int pixelHeight() const;

  /// One pixel as straight (not premultiplied) 8-bit red, green, blue and
  /// alpha; (0, 0) is the top-left pixel. Zero outside the image.
  std::uint32_t pixelRGBA(int x, int y) const;

  /// Copies the pixels, row by row from the top, into rows `bytesPerRow`
  /// (at least 4 × pixelWidth()) apart: 32-bit premultiplied ARGB in native
  /// byte order, the layout of Cairo's ARGB32 and Qt's ARGB32_Premultiplied.
  void copyPremultipliedARGB32(std::uint8_t* destination, std::size_t bytesPerRow) const;

  /// Draws the whole image scaled into `rect` of the current drawing
  /// destination, source-over, at full opacity.
  void drawInRect(const Rect& rect) const&;
  /// The same for an image about to go. Drawn over all of a destination
  /// that nothing was drawn into yet, pixel for pixel, its pixels become the
  /// destination's instead of being copied there, when nothing else holds
  /// them or the destination's.
  void drawInRect(const Rect& rect) &&;

  /// PNG bytes: 8-bit RGBA (RGB when every pixel is opaque), zlib level 1,
  /// no filtering (fast to write; desktop hosts re-encode thumbnails anyway).
  Data pngData() const;

  struct Surface;
  const Surface& surface() const { return *surface_; }

 private:
  friend class GraphicsContext;
  bool becameDestinationOf(GraphicsContext& context, const Rect& area);

  Size size_;
  double scale_;
  std::shared_ptr<Surface> surface_;
};

/// The pixels per point of images made without a scale on this thread.
double currentBackingScaleFactor();

/// Makes `scale` the thread's backing scale for the scope's lifetime, as a
/// window's screen gives its scale to the images drawn for it: pictures
/// drawn for a scale-2 window get twice the pixels in each direction without
/// their drawing code knowing. Scopes nest.
class BackingScaleScope {
 public:
  explicit BackingScaleScope(double scale);
  ~BackingScaleScope();
  BackingScaleScope(const BackingScaleScope&) = delete;
  BackingScaleScope& operator=(const BackingScaleScope&) = delete;

 private:
  double previous_;
};

}  // namespace vantel::platform
