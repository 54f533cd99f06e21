#pragma once

#include <string>

#include "vantel/platform/drawing/views.hpp"

// The preview window, shown by a library that is loaded only here: a
// picture written to a file loads no GTK. Both throw std::runtime_error when
// that library cannot be loaded.
namespace vantel::platform::extension {

/// Whether a display can be opened (GTK initialises on it).
bool displayAvailable();

/// Shows the view in a window titled `title`, with the view's preferred size
/// as content size, until the window is closed or Escape or Space is
/// pressed. The picture keeps its aspect ratio under image scaling 3, and is
/// drawn again at the window's scale and in the desktop's appearance (light
/// or dark) whenever either changes.
void showPreviewWindow(const ImageView& view, Size contentSize, const std::string& title);

}  // namespace vantel::platform::extension
