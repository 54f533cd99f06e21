#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

// Between vantel-quicklook and the window library that it loads only to
// show a window, so that writing a picture never loads GTK. The library
// knows no images or views: it asks the entry for pixels through `draw`.
// Both are built and installed together; the version catches a stale copy.
namespace vantel::platform::extension::window {

/// A picture's pixels: premultiplied ARGB32 in native byte order (Cairo's
/// image format), `stride` bytes a row, kept alive by `owner`; its size in
/// points; and the window background colour of its appearance (sRGB red,
/// green and blue from 0 to 1), which the window shows where the picture
/// does not cover it.
struct Picture {
  int pixelWidth = 0;
  int pixelHeight = 0;
  int stride = 0;
  const unsigned char* pixels = nullptr;
  std::shared_ptr<const void> owner;
  double width = 0;
  double height = 0;
  std::array<double, 3> background{};
};

/// How the window fits the picture into itself.
enum class ContentFit { contain, fill, scaleDown };

/// What a window shows.
struct Content {
  std::string title;
  /// The window's content size in points.
  double width = 0;
  double height = 0;
  ContentFit fit = ContentFit::contain;
  /// The picture at `scale` pixels per point, in the dark or the light
  /// appearance. What it throws comes out of `show` once the window is gone.
  std::function<Picture(double scale, bool dark)> draw;
};

/// The library's one exported object, found by `symbol`.
struct Library {
  static constexpr int currentVersion = 2;
  static constexpr const char* fileName = "libvantel-preview-window.so";
  static constexpr const char* symbol = "vantelPreviewWindowLibrary";

  int version;
  /// Names the program (its window class and application id), then says
  /// whether a display can be opened.
  bool (*displayAvailable)(const char* programName);
  /// Shows the window until it is closed, or Escape or Space is pressed.
  void (*show)(const Content& content);
};

}  // namespace vantel::platform::extension::window
