#pragma once

// The fonts the drawing layer uses, set up so that a picture comes out the
// same with or without the system's fontconfig files. Internal to the
// drawing layer.

#include <string_view>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace vantel::platform::fonts {

/// The family of the system face.
const char* systemFamily();

/// The fontconfig configuration the drawing layer uses, made in memory once
/// per process; null when the system face is not installed, so that the
/// system's configuration is used.
FcConfig* configuration();

/// Whether every character of the text has a glyph in the system face or a
/// fallback font.
bool coversText(std::string_view text, double pointSize);

/// This thread's font map on that configuration.
PangoFontMap* fontMap();

}  // namespace vantel::platform::fonts
