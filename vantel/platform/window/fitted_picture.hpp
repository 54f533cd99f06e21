#pragma once

#include <gtk/gtk.h>

#include "vantel/platform/window/window_library.hpp"

// A paintable that draws its picture anew at the size it is shown at, so
// that a larger window shows a larger picture with sharp text rather than a
// bitmap stretched to it. It fits the picture into the size itself, on
// whole pixels, and draws each texture at its size in points: GTK takes a
// texture's pixels for points, so a texture of scale x points pixels drawn
// at its points lands each pixel on one pixel of the window.
namespace vantel::platform::extension::window {

/// Where a fitted picture gets its pixels.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  /// Pixels per point of the surface the picture is shown on.
  virtual double pictureScale() const = 0;
  /// A new texture of the picture drawn at `width` x `height` points, or
  /// null when there is none.
  virtual GdkTexture* pictureTexture(double width, double height) = 0;
};

/// A paintable of a picture of `width` x `height` points (its intrinsic
/// size), fitted by `fit`; `source` must outlive it.
GdkPaintable* newFittedPicture(double width, double height, ContentFit fit, PictureSource& source);

/// Drops the texture shown, so that the next frame draws the picture anew
/// (after the scale or the appearance changed).
void redrawFittedPicture(GdkPaintable* picture);

}  // namespace vantel::platform::extension::window
