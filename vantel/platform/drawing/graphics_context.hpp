#pragma once

#include <memory>

#include "vantel/platform/color/color.hpp"
#include "vantel/platform/drawing/image.hpp"

namespace vantel::platform {

/// How a drawing combines with what lies beneath it.
enum class CompositingOperation { clear, copy, sourceOver, sourceIn, sourceOut, sourceAtop, destinationOver };

/// The state of drawing into one destination: its compositing operation and
/// its fill colour. Each thread has its own current context.
class GraphicsContext {
 public:
  /// The thread's current context; null when no image has the focus.
  static GraphicsContext* current();

  CompositingOperation compositingOperation = CompositingOperation::sourceOver;
  /// Opaque black until a colour is set.
  Color fillColor = Color::colorWithRed(0, 0, 0, 1);

  const Image& destination() const { return image_; }
  /// `flippedY` turns a y of this context's coordinates (y upward) into the
  /// drawing backend's (y downward).
  double flippedY(double y) const { return image_.size().height - y; }

  /// The drawing backend's state on the destination; internal to the
  /// drawing layer.
  struct Backend;
  const Backend& backend() const {
    drew_ = true;
    return *backend_;
  }

 private:
  friend class ImageFocus;
  friend class Image;
  // Whether the destination is still as it was made, transparent: this is
  // the first context on it, and nothing was drawn through it yet.
  bool blank() const { return first_ && !drew_; }
  // A new backend on the destination's pixels (which Image changed), in the
  // state a new context has.
  void restart();
  explicit GraphicsContext(const Image& image);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  Image image_;
  std::unique_ptr<Backend> backend_;
  GraphicsContext* previous_ = nullptr;
  bool first_ = false;
  mutable bool drew_ = false;
};

/// Makes an image the thread's current drawing destination for the scope's
/// lifetime (lock and unlock focus), origin at the lower-left corner, y
/// upward. Foci nest: the previous destination returns afterwards.
class ImageFocus {
 public:
  explicit ImageFocus(const Image& image);
  ~ImageFocus();
  ImageFocus(const ImageFocus&) = delete;
  ImageFocus& operator=(const ImageFocus&) = delete;

 private:
  GraphicsContext context_;
};

}  // namespace vantel::platform
