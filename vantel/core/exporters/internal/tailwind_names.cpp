#include "vantel/core/exporters/internal/tailwind_names.hpp"

#include <algorithm>

#include "vantel/core/exporters/export_names.hpp"

namespace vantel::ExportText {
namespace {

// The colours of Tailwind's default theme (versions 3 and 4).
constexpr std::string_view tailwindColors[] = {
    "inherit", "current", "transparent", "black",  "white",  "slate",  "gray",    "zinc",    "neutral",
    "stone",   "red",     "orange",      "amber",  "yellow", "lime",   "green",   "emerald", "teal",
    "cyan",    "sky",     "blue",        "indigo", "violet", "purple", "fuchsia", "pink",    "rose"};

}  // namespace

std::string tailwindPaletteKey(std::string_view paletteName) {
  std::string key = ExportNames::joined(ExportNames::words(paletteName), ExportNames::WordStyle::kebab);
  if (key.empty()) return "palette";
  if (std::find(std::begin(tailwindColors), std::end(tailwindColors), key) != std::end(tailwindColors))
    key += "-palette";
  return key;
}

}  // namespace vantel::ExportText
