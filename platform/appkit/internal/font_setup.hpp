#pragma once

// The fonts the drawing layer uses, set up so that a picture comes out the
// same with or without the system's fontconfig files. Internal to the
// drawing layer.

typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace platform::fonts {

/// The family of the system face.
const char* systemFamily();

/// A fontconfig configuration that holds only the system face's files, made
/// in memory once per process; null when those files are not installed, so
/// that the system's configuration is used.
FcConfig* configuration();

/// This thread's font map on that configuration.
PangoFontMap* fontMap();

}  // namespace platform::fonts
