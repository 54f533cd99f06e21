#pragma once
// Internal to the colour layer: not installed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "vantel/platform/color/color_space.hpp"

namespace vantel::platform::srgbbytes {

/// The byte of an sRGB component: times 255, rounded half away from zero,
/// clamped to 0...255; not a number gives 0.
std::uint8_t byteOf(double component);

/// The sRGB bytes that converting these components of a built-in RGB space
/// (generic RGB, device RGB or Display P3) gives, worked out without the
/// colour engine: the curves by tables, the primaries by one matrix, the
/// bytes by where the boundaries between them lie before the sRGB curve.
/// Nothing when the space is another one, or the components lie so near a
/// boundary (or so far outside 0...1) that the engine's own rounding could
/// decide the byte: then only the full conversion tells.
std::optional<std::array<std::uint8_t, 3>> quickBytes(const ColorSpace& space, std::span<const double> components);

}  // namespace vantel::platform::srgbbytes
