#pragma once

#include <string>

#include "vantel/platform/drawing/views.hpp"

// The preview window, shown by a library that is loaded only here: a
// picture written to a file loads no GTK. Each throws std::runtime_error
// when that library cannot be loaded.
namespace vantel::platform::extension {

/// Whether a display can be opened (GTK initialises on it).
bool displayAvailable();

/// Shows the controller's view in a window titled `title`, with the view's
/// preferred size as content size, until the window is closed (Escape,
/// Space, q, Ctrl+W or Ctrl+Q). The picture keeps its aspect ratio under
/// image scaling 3, and is drawn again at the size it is shown at, the
/// window's scale and in the desktop's appearance (light or dark) whenever
/// one of them changes. With a colour grid, Tab shows its cells instead.
void showPreviewWindow(const ViewController& controller, const std::string& title);

/// Shows a window titled `title` that says `heading` and `message`, until
/// it is closed as the preview's is.
void showMessageWindow(const std::string& title, const std::string& heading, const std::string& message);

}  // namespace vantel::platform::extension
