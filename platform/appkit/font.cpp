#include "platform/appkit/font.hpp"

#include "platform/appkit/internal/font_setup.hpp"

namespace platform {

Font Font::systemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, false}; }
Font Font::boldSystemFont(double pointSize) { return Font{fonts::systemFamily(), pointSize, true}; }

}  // namespace platform
