#pragma once

#include <string>

#include "vantel/platform/appkit/views.hpp"

namespace vantel::platform::extension {

/// Whether a display can be opened (GTK initialises on it).
bool displayAvailable();

/// Shows the view in a window titled `title`, with the view's preferred size
/// as content size, until the window is closed or Escape or Space is
/// pressed. The picture keeps its aspect ratio under image scaling 3.
void showPreviewWindow(const ImageView& view, Size contentSize, const std::string& title);

}  // namespace vantel::platform::extension
