#include "vantel/platform/appkit/font.hpp"

#include "vantel/platform/appkit/internal/system_face.hpp"
#include "vantel/platform/appkit/internal/text_layout.hpp"

namespace vantel::platform {

Font Font::systemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, false}; }
Font Font::boldSystemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, true}; }

void useDrawingFontsOnly() { textlayout::useFacesOnly(); }

}  // namespace vantel::platform
