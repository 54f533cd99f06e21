#pragma once

#include <gtk/gtk.h>

// A paintable of a texture drawn at a size in points. GTK takes a texture's
// pixels for points: a texture of scale x points pixels would show twice as
// large on a scale-2 window, or blurred when fitted into it. Drawn at its
// size in points, each of its pixels lands on one pixel of the window.
namespace vantel::platform::extension::window {

/// A paintable that shows nothing until it gets a texture (a new reference).
GdkPaintable* newScaledPicture();

/// Shows `texture` at `width` x `height` points from now on.
void setScaledPictureTexture(GdkPaintable* picture, GdkTexture* texture, double width, double height);

}  // namespace vantel::platform::extension::window
