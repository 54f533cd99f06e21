#include "vantel/platform/extension/quicklook/preview_window.hpp"

#include <stdexcept>
#include <vector>

#include "vantel/platform/color/appearance.hpp"
#include "vantel/platform/color/color.hpp"
#include "vantel/platform/drawing/internal/image_surface.hpp"
#include "vantel/platform/window/window_library.hpp"
#include "vantel/platform/foundation/internal/private_library.hpp"

namespace vantel::platform::extension {
namespace {

// The window class, application id and desktop entry name alike.
constexpr const char* programName = "vantel-quicklook";

// The window library, loaded on first use.
const window::Library& windowLibrary() { return privateLibraryTable<window::Library>("the preview window"); }

window::ContentFit contentFit(ImageScaling scaling) {
  switch (scaling) {
    case ImageScaling::proportionallyUpOrDown: return window::ContentFit::contain;
    case ImageScaling::axesIndependently: return window::ContentFit::fill;
    case ImageScaling::proportionallyDown:
    case ImageScaling::none: return window::ContentFit::scaleDown;
  }
  return window::ContentFit::contain;
}

// The image's pixels, held by a copy of the image (copies share them), and
// the window background of the appearance it was drawn in.
window::Picture pictureOf(const Image& image, Appearance appearance) {
  cairo_surface_t* surface = image.surface().surface;
  cairo_surface_flush(surface);
  window::Picture picture{image.pixelWidth(),
                          image.pixelHeight(),
                          cairo_image_surface_get_stride(surface),
                          cairo_image_surface_get_data(surface),
                          std::make_shared<const Image>(image),
                          image.size().width,
                          image.size().height};
  const DrawingAppearanceScope scope(appearance);
  double alpha = 1;
  Color::windowBackgroundColor().getRed(picture.background[0], picture.background[1], picture.background[2], alpha);
  return picture;
}

}  // namespace

bool displayAvailable() { return windowLibrary().displayAvailable(programName); }

void showPreviewWindow(const ImageView& view, Size contentSize, const std::string& title) {
  window::Content content;
  content.title = title;
  content.width = contentSize.width;
  content.height = contentSize.height;
  content.fit = contentFit(view.imageScaling());
  content.draw = [&view](double scale, bool dark) {
    const Appearance appearance = dark ? Appearance::darkAqua : Appearance::aqua;
    const auto image = view.imageForWindow(scale, appearance);
    return image ? pictureOf(*image, appearance) : window::Picture{};
  };
  windowLibrary().show(content);
}

}  // namespace vantel::platform::extension
