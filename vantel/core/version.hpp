#pragma once

#define VANTEL_VERSION_MAJOR 0
#define VANTEL_VERSION_MINOR 1
#define VANTEL_VERSION_PATCH 0

namespace vantel {
/// The library version as "major.minor.patch".
inline constexpr const char* version = "0.1.0";
}  // namespace vantel
