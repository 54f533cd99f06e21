#pragma once
// Internal to the drawing layer: not installed.

#include <cairo.h>

#include "vantel/platform/drawing/graphics_context.hpp"

namespace vantel::platform {

// The Cairo context on a context's destination, in points with y downward.
struct GraphicsContext::Backend {
  cairo_t* cairo;
  explicit Backend(cairo_t* c) : cairo(c) {}
  ~Backend() { cairo_destroy(cairo); }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
};

}  // namespace vantel::platform
