#pragma once

// The faces a text of the system family falls back to for characters the
// system face lacks, chosen as Pango's fontconfig font map chooses them:
// per character, the first font of fontconfig's sorted list for the
// family, weight and size (language "c") that holds it. Internal to the
// drawing layer.

#include <optional>
#include <string>
#include <vector>

namespace vantel::platform::fallbackfaces {

/// A font file and the face's index in it, with the font's prepared
/// fontconfig pattern (whose rendering options Pango's Cairo font follows),
/// which lives as long as the process; none for the system face itself.
struct FaceFile {
  std::string file;
  int index = 0;
  const void* pattern = nullptr;
  bool operator==(const FaceFile&) const = default;
};

/// For each scalar, the face Pango would draw it in; nothing when one is in
/// no font, or a chosen font is one Pango would draw otherwise than plainly
/// (a bitmap, a matrix, emboldening, a variable instance, not sfnt).
std::optional<std::vector<FaceFile>> facesOf(const std::vector<char32_t>& scalars, bool bold, int scale);

}  // namespace vantel::platform::fallbackfaces
