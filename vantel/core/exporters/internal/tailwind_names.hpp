#pragma once
// Internal to the exporters: not installed.

#include <string>
#include <string_view>

namespace vantel::ExportText {

/// The key the Tailwind exports nest a palette's colours under, so that
/// they add to Tailwind's own colours instead of replacing them: the
/// palette's name in kebab case ("warm-sunset"), "palette" when it leaves
/// no word, and with "-palette" after it when Tailwind names a colour so
/// itself ("black", "red").
std::string tailwindPaletteKey(std::string_view paletteName);

}  // namespace vantel::ExportText
