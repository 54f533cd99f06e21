#include "vantel/platform/appkit/font.hpp"

#include "vantel/platform/appkit/internal/font_setup.hpp"

namespace vantel::platform {

Font Font::systemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, false}; }
Font Font::boldSystemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, true}; }

void useDrawingFontsOnly() { fonts::useFacesOnly(); }

}  // namespace vantel::platform
