#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantel::ColorEngine {

/// The sRGB value 0xRRGGBB of a CSS named colour (the 148 of CSS Color 4),
/// its name compared without regard to ASCII case; nothing for any other
/// word. "transparent" is not among them: it has an alpha of its own.
std::optional<std::uint32_t> cssNamedColor(std::string_view name);

}  // namespace vantel::ColorEngine
