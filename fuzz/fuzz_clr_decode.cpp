// Colour lists come from anywhere; both archive forms must open or fail cleanly,
// and a list kept for a picture agree with the whole one.
#include <cstdint>

#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/platform/color_list/color_list.hpp"
#include "fuzz/colour_limit_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  const auto import = [&](std::size_t maximumColors) -> std::optional<vantel::ImportResult> {
    const auto list = vantel::platform::ColorList::fromData("fuzz", bytes, maximumColors);
    if (!list) return std::nullopt;
    try {
      return vantel::CLRImporter::importPalette(*list, "", vantel::ImportOptions{.maximumColors = maximumColors});
    } catch (const vantel::CLRImporter::CLRError&) {
      return std::nullopt;
    }
  };
  // A picture's list copies the names of fewer colours, so it may open where
  // the whole list's copies exceed the text budget; not the other way round.
  const auto all = import(SIZE_MAX);
  if (!all) {
    (void)import(vantel::fuzz::pictureColors);
    return 0;
  }
  vantel::fuzz::checkColourLimit(all, import(vantel::fuzz::pictureColors));
  return 0;
}
