#pragma once
// Internal to the drawing layer: not installed.

#include <cairo.h>

#include "vantel/platform/drawing/image.hpp"

namespace vantel::platform {

// The pixels behind an image. Internal to the drawing layer.
struct Image::Surface {
  cairo_surface_t* surface;
  // Whether a context was ever made on the pixels: until then they are
  // transparent.
  bool focused = false;
  explicit Surface(cairo_surface_t* s) : surface(s) {}
  ~Surface() { cairo_surface_destroy(surface); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

}  // namespace vantel::platform
