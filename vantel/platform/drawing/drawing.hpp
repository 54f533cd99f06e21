#pragma once

#include <string_view>

#include "vantel/platform/foundation/geometry.hpp"
#include "vantel/platform/drawing/graphics_context.hpp"
#include "vantel/platform/drawing/text_attributes.hpp"

// Drawing into the current destination (see ImageFocus). Without a current
// context these draw nothing.
//
// A text is first cut to what its place can show at its font's size (a
// bound in grapheme clusters from the visible width and height, never from
// the text), so that drawing costs what the picture's size allows however
// long the text; ill-formed UTF-8 is repaired and NUL left out. The drawing
// record holds the text as it was laid out.
namespace vantel::platform {

/// Fills the standardized rectangle with the current fill colour.
void fill(const Rect& rect, CompositingOperation operation);

/// One unwrapped line whose line box has its lower-left corner at `point`.
void drawText(std::string_view text, Point point, const TextAttributes& attributes);

/// Text from the rectangle's top-left corner, wrapped at its width (between
/// words where it can, never adding a hyphen) and cut off at its edges;
/// nothing in an empty rectangle.
void drawText(std::string_view text, const Rect& rect, const TextAttributes& attributes);

}  // namespace vantel::platform
