#pragma once

#include <string>
#include <variant>
#include <vector>

#include "vantel/platform/color/color.hpp"
#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/foundation/geometry.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"

namespace vantel::platform {

struct FillOperation {
  Rect rect;
  Color color;
  CompositingOperation operation;
  bool operator==(const FillOperation&) const = default;
};

/// A text drawn at a point or into a rectangle.
struct TextOperation {
  std::string text;
  std::variant<Point, Rect> place;
  Font font;
  Color color;
  bool operator==(const TextOperation&) const = default;
};

struct ImageOperation {
  Rect rect;
  Size imageSize;
  bool operator==(const ImageOperation&) const = default;
};

using DrawingOperation = std::variant<FillOperation, TextOperation, ImageOperation>;

/// Records every drawing operation of this thread while it lives, as the
/// operations also rasterise. Recording costs one test of a thread-local
/// pointer when no recorder is active.
class DrawingRecorder {
 public:
  DrawingRecorder();
  ~DrawingRecorder();
  DrawingRecorder(const DrawingRecorder&) = delete;
  DrawingRecorder& operator=(const DrawingRecorder&) = delete;

  const std::vector<DrawingOperation>& operations() const { return operations_; }

  /// The active recorder of this thread, or null.
  static DrawingRecorder* active();
  void record(DrawingOperation operation) { operations_.push_back(std::move(operation)); }

 private:
  std::vector<DrawingOperation> operations_;
  DrawingRecorder* previous_;
};

}  // namespace vantel::platform
