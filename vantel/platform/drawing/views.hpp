#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vantel/platform/color/appearance.hpp"
#include "vantel/platform/color/color.hpp"
#include "vantel/platform/foundation/geometry.hpp"
#include "vantel/platform/drawing/image.hpp"

namespace vantel::platform {

/// How an image view fits its image into its bounds.
enum class ImageScaling : int {
  proportionallyDown = 0,
  axesIndependently = 1,
  none = 2,
  /// Scaled up or down to fit, aspect ratio kept.
  proportionallyUpOrDown = 3,
};

/// A view that shows one image.
class ImageView {
 public:
  /// Draws the view's picture anew at a size in points. The images it makes
  /// take the current backing scale, its named colours the current drawing
  /// appearance.
  using DrawingHandler = std::function<Image(Size size)>;

  explicit ImageView(Rect frame) : frame_(frame) {}

  Rect frame() const { return frame_; }
  const std::optional<Image>& image() const { return image_; }
  void setImage(Image image) { image_ = std::move(image); }
  ImageScaling imageScaling() const { return scaling_; }
  void setImageScaling(ImageScaling scaling) { scaling_ = scaling; }
  /// Lets a window that shows the view draw its picture for its own scale
  /// and appearance; without one, every window shows the image as it is.
  void setDrawingHandler(DrawingHandler handler) { drawingHandler_ = std::move(handler); }

  /// The picture for a window of `scale` pixels per point in `appearance`:
  /// drawn anew by the drawing handler at `size` (the frame's size when
  /// none is given), or the image.
  std::optional<Image> imageForWindow(double scale, Appearance appearance,
                                      std::optional<Size> size = std::nullopt) const;

 private:
  Rect frame_;
  std::optional<Image> image_;
  ImageScaling scaling_ = ImageScaling::proportionallyDown;
  DrawingHandler drawingHandler_;
};

/// One cell of a colour grid: the colour, and the name and value texts
/// shown on it; the value is what a window copies from the cell.
struct ColorGridCell {
  Color color = Color::colorWithRed(0, 0, 0, 1);
  std::string name;
  std::string value;
};

/// A view of every colour of a content, beside its picture: a title and a
/// detail line above `count` cells, each made when it is asked for.
struct ColorGrid {
  std::string title;
  std::string detail;
  std::size_t count = 0;
  std::function<ColorGridCell(std::size_t index)> cell;
};

/// Owns a view and says how large it would like to be shown.
class ViewController {
 public:
  /// No nib is ever loaded; the names are kept for what they say.
  explicit ViewController(std::optional<std::string> nibName = std::nullopt,
                          std::optional<std::string> bundle = std::nullopt)
      : nibName_(std::move(nibName)), bundle_(std::move(bundle)) {}
  virtual ~ViewController() = default;

  const std::shared_ptr<ImageView>& view() const { return view_; }
  void setView(std::shared_ptr<ImageView> view) { view_ = std::move(view); }
  Size preferredContentSize() const { return preferredContentSize_; }
  void setPreferredContentSize(Size size) { preferredContentSize_ = size; }
  const std::optional<std::string>& nibName() const { return nibName_; }
  /// Makes the colours a window may show beside the view, when there are
  /// any; only a window asks, so a picture written to a file costs nothing.
  using ColorGridMaker = std::function<std::optional<ColorGrid>()>;
  const ColorGridMaker& colorGridMaker() const { return colorGridMaker_; }
  void setColorGridMaker(ColorGridMaker maker) { colorGridMaker_ = std::move(maker); }

 private:
  std::optional<std::string> nibName_;
  std::optional<std::string> bundle_;
  std::shared_ptr<ImageView> view_;
  Size preferredContentSize_;
  ColorGridMaker colorGridMaker_;
};

}  // namespace vantel::platform
