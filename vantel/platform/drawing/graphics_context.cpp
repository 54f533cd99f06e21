#include "vantel/platform/drawing/graphics_context.hpp"

#include "vantel/platform/drawing/internal/graphics_backend.hpp"
#include "vantel/platform/drawing/internal/image_surface.hpp"

namespace vantel::platform {
namespace {

thread_local GraphicsContext* currentContext = nullptr;

}  // namespace

GraphicsContext* GraphicsContext::current() { return currentContext; }

// A colour's setFill lives with the drawing layer: colours alone need no
// drawing library.
void Color::setFill() const {
  if (GraphicsContext* context = GraphicsContext::current()) context->fillColor = *this;
}

GraphicsContext::GraphicsContext(const Image& image) : image_(image) {
  Image::Surface& pixels = *image_.surface_;
  first_ = !pixels.focused;
  pixels.focused = true;
  restart();
}

void GraphicsContext::restart() {
  backend_ = std::make_unique<Backend>(cairo_create(image_.surface().surface));
  // Cairo's unit is the point; the surface has `scale` pixels per point.
  cairo_scale(backend_->cairo, image_.scale(), image_.scale());
}

GraphicsContext::~GraphicsContext() = default;

ImageFocus::ImageFocus(const Image& image) : context_(image) {
  context_.previous_ = currentContext;
  currentContext = &context_;
}

ImageFocus::~ImageFocus() {
  cairo_surface_flush(context_.image_.surface().surface);
  currentContext = context_.previous_;
}

}  // namespace vantel::platform
