#include "vantel/platform/drawing/image.hpp"

#include <cmath>
#include <cstring>
#include <utility>

#include "vantel/platform/drawing/drawing_record.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/drawing/internal/graphics_backend.hpp"
#include "vantel/platform/drawing/internal/image_surface.hpp"
#include "vantel/platform/drawing/png_encoder.hpp"

namespace vantel::platform {
namespace {

// Cairo's own limit on a surface side.
constexpr double maximumPixels = 32767;

int pixelExtent(double points, double scale) {
  const double pixels = std::ceil(points * scale);
  if (!(pixels > 0)) return 0;  // negative, zero or not a number
  return static_cast<int>(std::min(pixels, maximumPixels));
}

thread_local double backingScale = 1;

}  // namespace

double currentBackingScaleFactor() { return backingScale; }

BackingScaleScope::BackingScaleScope(double scale) : previous_(backingScale) { backingScale = scale; }

BackingScaleScope::~BackingScaleScope() { backingScale = previous_; }

Image::Image(Size size) : Image(size, backingScale) {}

Image::Image(Size size, double scale)
    : size_(size),
      scale_(scale > 0 && std::isfinite(scale) ? scale : 1),
      surface_(std::make_shared<Surface>(cairo_image_surface_create(
          CAIRO_FORMAT_ARGB32, pixelExtent(size.width, scale_), pixelExtent(size.height, scale_)))) {}

int Image::pixelWidth() const { return cairo_image_surface_get_width(surface_->surface); }
int Image::pixelHeight() const { return cairo_image_surface_get_height(surface_->surface); }

std::uint32_t Image::pixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
  cairo_surface_flush(surface_->surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_->surface) + y * cairo_image_surface_get_stride(surface_->surface);
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  const std::uint32_t alpha = argb >> 24;
  auto straight = [alpha](std::uint32_t premultiplied) {
    return alpha == 0 ? 0u : (premultiplied * 255 + alpha / 2) / alpha;
  };
  return straight((argb >> 16) & 0xFF) << 24 | straight((argb >> 8) & 0xFF) << 16 | straight(argb & 0xFF) << 8 | alpha;
}

void Image::copyPremultipliedARGB32(std::uint8_t* destination, std::size_t bytesPerRow) const {
  cairo_surface_flush(surface_->surface);
  const unsigned char* source = cairo_image_surface_get_data(surface_->surface);
  const auto sourceStride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface_->surface));
  const auto rowBytes = static_cast<std::size_t>(pixelWidth()) * 4;
  if (source == nullptr || rowBytes == 0) return;
  for (int y = 0; y < pixelHeight(); ++y)
    std::memcpy(destination + y * bytesPerRow, source + y * sourceStride, rowBytes);
}

void Image::drawInRect(const Rect& rect) && {
  GraphicsContext* context = GraphicsContext::current();
  if (context == nullptr) return;
  if (becameDestinationOf(*context, rect.standardized())) {
    if (DrawingRecorder* recorder = DrawingRecorder::active()) recorder->record(ImageOperation{rect, size_});
    return;
  }
  std::as_const(*this).drawInRect(rect);
}

// Source-over onto transparent pixels at one pixel per pixel is a copy: the
// pixels are handed over instead, which saves filling a second surface (for
// a thumbnail at 256, 64 fresh pages and a copy of 256 KiB). Only when
// nothing else holds either surface: no copy of this image, no context or
// pattern on its pixels, no copy of the destination but its owner's and the
// context's.
bool Image::becameDestinationOf(GraphicsContext& context, const Rect& area) {
  const Image& destination = context.image_;
  cairo_surface_t* mine = surface_->surface;
  cairo_surface_t* theirs = destination.surface_->surface;
  if (!context.blank() || surface_.use_count() != 1 || destination.surface_.use_count() > 2 ||
      cairo_surface_get_reference_count(mine) != 1 || cairo_surface_status(mine) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(theirs) != CAIRO_STATUS_SUCCESS)
    return false;
  const double scale = destination.scale();
  const bool wholeAtOnePixelPerPixel =
      area.minX() == 0 && area.minY() == 0 && area.width() == destination.size().width &&
      area.height() == destination.size().height && pixelWidth() == destination.pixelWidth() &&
      pixelHeight() == destination.pixelHeight() && area.width() * scale == pixelWidth() &&
      area.height() * scale == pixelHeight() && pixelWidth() > 0 && pixelHeight() > 0;
  if (!wholeAtOnePixelPerPixel) return false;
  cairo_surface_flush(mine);
  // This image leaves with the destination's transparent pixels.
  std::swap(surface_->surface, destination.surface_->surface);
  context.restart();
  context.drew_ = true;
  return true;
}

void Image::drawInRect(const Rect& rect) const& {
  GraphicsContext* context = GraphicsContext::current();
  if (context == nullptr) return;
  if (DrawingRecorder* recorder = DrawingRecorder::active()) recorder->record(ImageOperation{rect, size_});
  const Rect area = rect.standardized();
  if (area.isEmpty() || pixelWidth() == 0 || pixelHeight() == 0) return;
  cairo_t* cr = context->backend().cairo;
  cairo_save(cr);
  cairo_rectangle(cr, area.minX(), context->flippedY(area.maxY()), area.width(), area.height());
  cairo_clip(cr);
  cairo_translate(cr, area.minX(), context->flippedY(area.maxY()));
  cairo_scale(cr, area.width() / pixelWidth(), area.height() / pixelHeight());
  cairo_set_source_surface(cr, surface_->surface, 0, 0);
  // A scaled picture's edge pixels sample past its edge: padded, they take
  // the edge's own colour, so an opaque picture draws opaque to its rim.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
}

Data Image::pngData() const { return encodePNG(*this); }

}  // namespace vantel::platform
