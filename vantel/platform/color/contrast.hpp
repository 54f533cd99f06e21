#pragma once

#include "vantel/platform/color/color.hpp"

// Legibility of text on a colour, as WCAG 2 measures it.
namespace vantel::platform::contrast {

/// The colour's relative luminance from 0 (black) to 1 (white), from its
/// sRGB components clamped to 0...1; its alpha is not looked at. 0 for a
/// colour that has no sRGB form.
double relativeLuminance(const Color& color);

/// The contrast ratio of two colours, from 1 (the same luminance) to 21
/// (black on white).
double ratio(const Color& first, const Color& second);

/// Whether black text contrasts more with `background` than white text;
/// a tie goes to black.
bool prefersDarkText(const Color& background);

}  // namespace vantel::platform::contrast
