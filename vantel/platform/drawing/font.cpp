#include "vantel/platform/drawing/font.hpp"

#include "vantel/platform/drawing/internal/system_face.hpp"
#include "vantel/platform/drawing/internal/text_layout.hpp"

namespace vantel::platform {

Font Font::systemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, false}; }
Font Font::boldSystemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, true}; }

void useDrawingFontsOnly() { textlayout::useDrawingFontsOnly(); }

}  // namespace vantel::platform
