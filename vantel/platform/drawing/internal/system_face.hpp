#pragma once

// The system face: Debian's sans-serif, DejaVu Sans, by its files. Internal
// to the drawing layer and its text layout library.

#include <unistd.h>

namespace vantel::platform::fonts {

/// The system face's files, regular and bold.
constexpr const char* regularFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* boldFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// The family of the system face: DejaVu Sans when its files are there,
/// else whatever fontconfig makes of "Sans".
inline const char* systemFamily() {
  static const bool installed = ::access(regularFaceFile, R_OK) == 0 && ::access(boldFaceFile, R_OK) == 0;
  return installed ? "DejaVu Sans" : "Sans";
}

}  // namespace vantel::platform::fonts
