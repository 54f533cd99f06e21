#include "vantel/platform/extension/preview_window.hpp"

#include <dlfcn.h>

#include <stdexcept>

#include "vantel/platform/appkit/internal/image_surface.hpp"
#include "vantel/platform/extension/window/window_library.hpp"

namespace vantel::platform::extension {
namespace {

// The window class, application id and desktop entry name alike.
constexpr const char* programName = "vantel-quicklook";

// The window library, loaded on first use: found through the executable's
// run path, beside it in the build tree and in lib/vantel when installed.
const window::Library& windowLibrary() {
  static const window::Library* const library = [] {
    void* handle = dlopen(window::Library::fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(std::string("cannot load the preview window: ") + dlerror());
    const auto* found = static_cast<const window::Library*>(dlsym(handle, window::Library::symbol));
    if (found == nullptr || found->version != window::Library::currentVersion)
      throw std::runtime_error(std::string("cannot load the preview window: ") + window::Library::fileName +
                               " is not the one this program was built with");
    return found;
  }();
  return *library;
}

window::ContentFit contentFit(ImageScaling scaling) {
  switch (scaling) {
    case ImageScaling::proportionallyUpOrDown: return window::ContentFit::contain;
    case ImageScaling::axesIndependently: return window::ContentFit::fill;
    case ImageScaling::proportionallyDown:
    case ImageScaling::none: return window::ContentFit::scaleDown;
  }
  return window::ContentFit::contain;
}

// The image's pixels, held by a copy of the image (copies share them).
window::Picture pictureOf(const Image& image) {
  cairo_surface_t* surface = image.surface().surface;
  cairo_surface_flush(surface);
  return window::Picture{image.pixelWidth(),
                         image.pixelHeight(),
                         cairo_image_surface_get_stride(surface),
                         cairo_image_surface_get_data(surface),
                         std::make_shared<const Image>(image),
                         image.size().width,
                         image.size().height};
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
    const auto image = view.imageForWindow(scale, dark ? Appearance::darkAqua : Appearance::aqua);
    return image ? pictureOf(*image) : window::Picture{};
  };
  windowLibrary().show(content);
}

}  // namespace vantel::platform::extension
