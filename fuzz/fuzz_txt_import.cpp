// Paint.NET palettes come from anywhere, and .txt is any text; importing must fail cleanly or succeed,
// and an import for a picture agree with the full one.
#include <cstdint>

#include "vantel/core/importers/paint_net_importer.hpp"
#include "fuzz/colour_limit_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  vantel::fuzz::importBothWays([&](std::size_t maximumColors) -> std::optional<vantel::ImportResult> {
    try {
      return vantel::PaintNETImporter::importPalette(bytes, "fuzz",
                                                     vantel::ImportOptions{.maximumColors = maximumColors});
    } catch (const vantel::PaintNETImporter::PaintNETError&) {
      return std::nullopt;
    }
  });
  return 0;
}
