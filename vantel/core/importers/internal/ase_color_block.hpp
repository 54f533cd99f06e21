#pragma once
// Internal to the swatch-exchange reader: not installed.

#include <cstdint>
#include <optional>
#include <span>

#include "vantel/core/importers/import_options.hpp"
#include "vantel/core/model/palette_color.hpp"

namespace vantel::ASEImporter {

/// One colour entry's body, indexed from 0: its colour, or nothing for an
/// entry that cannot be read or is in another colour model.
std::optional<PaletteColor> parseColorBlock(std::span<const std::uint8_t> body);

/// As above, with LAB entries converted when the options ask for it.
std::optional<PaletteColor> parseColorBlock(std::span<const std::uint8_t> body, const ImportOptions& options);

}  // namespace vantel::ASEImporter
