#include "vantel/platform/color/appearance.hpp"

namespace vantel::platform {
namespace {

thread_local Appearance current = Appearance::aqua;

}  // namespace

Appearance currentDrawingAppearance() { return current; }

DrawingAppearanceScope::DrawingAppearanceScope(Appearance appearance) : previous_(current) { current = appearance; }

DrawingAppearanceScope::~DrawingAppearanceScope() { current = previous_; }

}  // namespace vantel::platform
