#include "vantel/platform/drawing/png_encoder.hpp"

#include <png.h>

#include <csetjmp>

#include <stdexcept>
#include <vector>

#include "vantel/platform/drawing/internal/image_surface.hpp"

namespace vantel::platform {
namespace {

void appendBytes(png_structp png, png_bytep bytes, png_size_t length) {
  auto* out = static_cast<Data*>(png_get_io_ptr(png));
  out->insert(out->end(), bytes, bytes + length);
}

void flushNothing(png_structp) {}

// Whether every pixel is opaque: such an image is written without its alpha
// channel, a quarter fewer bytes to compress (thumbnails are opaque).
bool opaque(const unsigned char* pixels, int stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint32_t all = 0xFF000000;
    for (int x = 0; x < width; ++x) all &= row[x];
    if (all < 0xFF000000) return false;
  }
  return true;
}

void opaqueRow(const std::uint32_t* source, int width, png_byte* target) {
  for (int x = 0; x < width; ++x, target += 3) {
    const std::uint32_t argb = source[x];
    target[0] = static_cast<png_byte>(argb >> 16);
    target[1] = static_cast<png_byte>(argb >> 8);
    target[2] = static_cast<png_byte>(argb);
  }
}

void straightRow(const std::uint32_t* source, int width, png_byte* target) {
  // Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
  for (int x = 0; x < width; ++x, target += 4) {
    const std::uint32_t argb = source[x];
    const std::uint32_t alpha = argb >> 24;
    std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (alpha != 255 && alpha != 0) {
      r = (r * 255 + alpha / 2) / alpha;
      g = (g * 255 + alpha / 2) / alpha;
      b = (b * 255 + alpha / 2) / alpha;
    }
    target[0] = static_cast<png_byte>(r);
    target[1] = static_cast<png_byte>(g);
    target[2] = static_cast<png_byte>(b);
    target[3] = static_cast<png_byte>(alpha);
  }
}

// libpng reports errors by longjmp, so this frame holds nothing with a
// destructor; the caller owns the buffers.
bool writePNG(png_structp png, png_infop info, Data* out, const unsigned char* pixels, int stride, int width,
              int height, bool isOpaque, png_byte* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               isOpaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    if (isOpaque)
      opaqueRow(source, width, row);
    else
      straightRow(source, width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

Data encodePNG(const Image& image) {
  cairo_surface_t* surface = image.surface().surface;
  cairo_surface_flush(surface);
  const int width = image.pixelWidth();
  const int height = image.pixelHeight();
  if (width == 0 || height == 0) throw std::runtime_error("an image without pixels cannot be written as PNG");

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  Data out;
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool isOpaque = opaque(pixels, stride, width, height);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
  const bool written =
      info != nullptr && writePNG(png, info, &out, pixels, stride, width, height, isOpaque, row.data());
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error("libpng could not encode the image");
  return out;
}

}  // namespace vantel::platform
