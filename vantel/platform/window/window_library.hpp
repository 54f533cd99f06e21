#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Between vantel-quicklook and the window library that it loads only to
// show a window, so that writing a picture never loads GTK. The library
// knows no images, views or palettes: it asks the entry for pixels through
// `draw`, and for the cells of its colour view one at a time. Both are built
// and installed together; the version catches a stale copy.
namespace vantel::platform::extension::window {

/// A picture's pixels: premultiplied ARGB32 in native byte order (Cairo's
/// image format), `stride` bytes a row, kept alive by `owner`; and its size
/// in points.
struct Picture {
  int pixelWidth = 0;
  int pixelHeight = 0;
  int stride = 0;
  const unsigned char* pixels = nullptr;
  std::shared_ptr<const void> owner;
  double width = 0;
  double height = 0;
};

/// How the window fits the picture into itself.
enum class ContentFit { contain, fill, scaleDown };

/// An sRGB colour: red, green, blue and alpha from 0 to 1.
using RGBA = std::array<double, 4>;

/// One cell of the colour view: a swatch with a label and a value on it,
/// in dark or light text; the value is what the cell copies.
struct Cell {
  RGBA color{};
  bool darkText = true;
  std::string label;
  std::string value;
};

/// The colour view: a heading and a detail line above `count` cells, each
/// asked for when it comes into view.
struct CellGrid {
  std::string heading;
  std::string detail;
  std::size_t count = 0;
  std::function<Cell(std::size_t index)> cell;
};

/// What a window shows.
struct Content {
  std::string title;
  /// The window's content size in points.
  double width = 0;
  double height = 0;
  ContentFit fit = ContentFit::contain;
  /// The picture's own size in points, which `fit` fits into the window.
  double pictureWidth = 0;
  double pictureHeight = 0;
  /// The picture drawn at `width` x `height` points, `scale` pixels per
  /// point, in the dark or the light appearance. What it throws comes out of
  /// `show` once the window is gone.
  std::function<Picture(double width, double height, double scale, bool dark)> draw;
  /// The window background around the picture in either appearance.
  std::function<RGBA(bool dark)> background;
  /// A second view of every colour, made when it is first shown; nothing
  /// when the content has none.
  std::function<std::optional<CellGrid>()> cells;
};

/// The library's one exported object, found by `symbol`.
struct Library {
  static constexpr int currentVersion = 3;
  static constexpr const char* fileName = "libvantel-preview-window.so";
  static constexpr const char* symbol = "vantelPreviewWindowLibrary";

  int version;
  /// Names the program (its window class and application id), then says
  /// whether a display can be opened. A session bus that does not answer is
  /// left out rather than waited for.
  bool (*displayAvailable)(const char* programName);
  /// Shows the window until it is closed (Escape, Space, q, Ctrl+W, Ctrl+Q).
  void (*show)(const Content& content);
  /// Shows a window titled `title` that says `heading` and `message`, until
  /// it is closed as `show`'s is.
  void (*showMessage)(const std::string& title, const std::string& heading, const std::string& message);
};

}  // namespace vantel::platform::extension::window
