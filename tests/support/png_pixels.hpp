#pragma once

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "vantel/platform/foundation/data.hpp"

namespace vantel::test {

/// A PNG read back, with its pixels at points of the picture's own
/// coordinates (origin lower-left, y upward).
class PNGPixels {
 public:
  explicit PNGPixels(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  explicit PNGPixels(const platform::Data& png) {
    struct Reader {
      const platform::Data* data;
      std::size_t position = 0;
    } reader{&png};
    surface_ = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          if (r->data->size() - r->position < length) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->data->begin() + static_cast<std::ptrdiff_t>(r->position), length, out);
          r->position += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
  }
  ~PNGPixels() { cairo_surface_destroy(surface_); }
  PNGPixels(const PNGPixels&) = delete;
  PNGPixels& operator=(const PNGPixels&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  /// Red, green and blue of the pixel under the point.
  std::array<int, 3> at(double x, double y) const {
    const int px = static_cast<int>(x), py = height() - 1 - static_cast<int>(y);
    const auto* row = cairo_image_surface_get_data(surface_) + py * cairo_image_surface_get_stride(surface_);
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[px];
    return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
  }

  /// The pixel in row `py` from the top, column `px`, as Cairo reads it:
  /// premultiplied ARGB, alpha 0xFF for a PNG without alpha.
  std::uint32_t premultipliedARGB(int px, int py) const {
    const auto* row = cairo_image_surface_get_data(surface_) + py * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[px];
  }

  /// Whether both have the same size and the same bytes in every pixel.
  bool samePixels(const PNGPixels& other) const {
    if (!ok() || !other.ok() || width() != other.width() || height() != other.height()) return false;
    for (int y = 0; y < height(); ++y) {
      const auto* mine = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
      const auto* theirs =
          cairo_image_surface_get_data(other.surface_) + y * cairo_image_surface_get_stride(other.surface_);
      if (!std::equal(mine, mine + 4 * width(), theirs)) return false;
    }
    return true;
  }

 private:
  cairo_surface_t* surface_;
};

}  // namespace vantel::test
