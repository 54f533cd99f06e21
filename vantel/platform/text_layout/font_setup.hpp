#pragma once

// The fonts the drawing layer uses, set up so that a picture comes out the
// same with or without the system's fontconfig files, and costs the same
// however many fonts are installed. Internal to the text layout library
// (and its tests).

#include <string_view>

#include "vantel/platform/drawing/font.hpp"
#include "vantel/platform/drawing/internal/system_face.hpp"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace vantel::platform::fonts {

/// Makes configuration() the process's current fontconfig configuration,
/// now or when it is made.
void useDrawingFontsOnly();

/// The fontconfig configuration that texts start with: the system face's
/// regular and bold files alone, made in memory once per process; null when
/// they are not installed, so that the system's configuration is used.
FcConfig* configuration();

/// This thread's font map on the system face's files alone.
PangoFontMap* facesFontMap();

/// This thread's font map on the installed fonts, to fall back on.
PangoFontMap* fallbackFontMap();

/// The font map for drawing the text in the font: the faces' when the face
/// of the font's weight has a glyph for every character and the text holds
/// no emoji (Pango gives those to the emoji family, which only the fallback
/// holds), else the fallback.
PangoFontMap* fontMap(std::string_view text, const Font& font, bool emoji = false);

/// Whether every character of the text has a glyph in the system face or a
/// fallback font.
bool coversText(std::string_view text, double pointSize);

}  // namespace vantel::platform::fonts
