#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vantel/core/color/rgba.hpp"

namespace vantel::cli {

/// How colour blocks are drawn on standard output.
enum class ColorDepth { none, palette256, trueColor };

/// The depth for `--color=auto|always|never`. "auto" draws none when
/// NO_COLOR is set and not empty, standard output is not a terminal, or TERM
/// is "dumb"; "always" draws on any output. Both draw in true colour where
/// COLORTERM says "truecolor" or "24bit", else with the 256-colour palette.
ColorDepth colorDepth(std::string_view choice);

/// A two-column block of the colour and a space, or nothing for `none`.
std::string colorBlock(const ColorEngine::RGBA& rgba, ColorDepth depth);

/// `columns` columns of the colour (its opacity not shown), with nothing
/// after them; nothing for `none`.
std::string colorCells(const ColorEngine::RGBA& rgba, ColorDepth depth, std::size_t columns);

/// As `colorCells`, for one colour shown for its own sake: in true colour
/// whenever colours are on, after the nearest palette entry, which a
/// terminal without true colour keeps.
std::string exactColorCells(const ColorEngine::RGBA& rgba, ColorDepth depth, std::size_t columns);

}  // namespace vantel::cli
