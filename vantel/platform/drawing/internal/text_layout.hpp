#pragma once

// The text layout library, loaded on the first text the drawing layer does
// not draw itself. Internal to the drawing layer.

#include "vantel/platform/text_layout/text_layout_library.hpp"

namespace vantel::platform::textlayout {

/// The library, loaded once; throws std::runtime_error when it cannot be.
const Library& library();

/// Has the library use its own font configuration as the process's
/// current one, as soon as it is loaded.
void useDrawingFontsOnly();

}  // namespace vantel::platform::textlayout
