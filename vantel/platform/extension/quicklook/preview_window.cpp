#include "vantel/platform/extension/quicklook/preview_window.hpp"

#include <stdexcept>
#include <vector>

#include "vantel/platform/color/appearance.hpp"
#include "vantel/platform/color/color.hpp"
#include "vantel/platform/color/color_space.hpp"
#include "vantel/platform/color/contrast.hpp"
#include "vantel/platform/drawing/internal/image_surface.hpp"
#include "vantel/platform/foundation/internal/private_library.hpp"
#include "vantel/platform/window/window_library.hpp"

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

// sRGB components for the window, which shows sRGB; a colour without them
// shows black.
window::RGBA srgbOf(const Color& color) {
  window::RGBA rgba{0, 0, 0, color.alpha()};
  if (const auto srgb = color.converted(ColorSpace::sRGB())) srgb->getRed(rgba[0], rgba[1], rgba[2], rgba[3]);
  return rgba;
}

window::CellGrid cellsOf(const ColorGrid& grid) {
  return window::CellGrid{
      grid.title, grid.detail, grid.count, [&grid](std::size_t index) {
        const ColorGridCell cell = grid.cell(index);
        return window::Cell{srgbOf(cell.color), contrast::prefersDarkText(cell.color), cell.name, cell.value};
      }};
}

}  // namespace

bool displayAvailable() { return windowLibrary().displayAvailable(programName); }

void showPreviewWindow(const ViewController& controller, const std::string& title) {
  const ImageView& view = *controller.view();
  window::Content content;
  content.title = title;
  content.width = controller.preferredContentSize().width;
  content.height = controller.preferredContentSize().height;
  content.fit = contentFit(view.imageScaling());
  content.pictureWidth = view.frame().width();
  content.pictureHeight = view.frame().height();
  content.draw = [&view](double width, double height, double scale, bool dark) {
    const Appearance appearance = dark ? Appearance::darkAqua : Appearance::aqua;
    const auto image = view.imageForWindow(scale, appearance, Size{width, height});
    return image ? pictureOf(*image) : window::Picture{};
  };
  content.background = [](bool dark) {
    const DrawingAppearanceScope scope(dark ? Appearance::darkAqua : Appearance::aqua);
    window::RGBA rgba{};
    Color::windowBackgroundColor().getRed(rgba[0], rgba[1], rgba[2], rgba[3]);
    return rgba;
  };
  // Kept here while the window lives: its cells refer to it.
  std::optional<ColorGrid> grid;
  if (controller.colorGridMaker())
    content.cells = [&controller, &grid]() -> std::optional<window::CellGrid> {
      grid = controller.colorGridMaker()();
      if (!grid) return std::nullopt;
      return cellsOf(*grid);
    };
  windowLibrary().show(content);
}

void showMessageWindow(const std::string& title, const std::string& heading, const std::string& message) {
  windowLibrary().showMessage(title, heading, message);
}

}  // namespace vantel::platform::extension
