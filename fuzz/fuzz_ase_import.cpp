// Swatch-exchange files come from anywhere; importing must fail cleanly or succeed,
// with LAB entries skipped or converted, and an import for a picture agree with
// the full one.
#include <cstdint>

#include "vantel/core/importers/ase_importer.hpp"
#include "fuzz/colour_limit_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  for (const bool convertLab : {false, true}) {
    vantel::fuzz::importBothWays([&](std::size_t maximumColors) -> std::optional<vantel::ImportResult> {
      try {
        return vantel::ASEImporter::importPalette(
            bytes, "fuzz", vantel::ImportOptions{.convertLab = convertLab, .maximumColors = maximumColors});
      } catch (const vantel::ASEImporter::ASEError&) {
        return std::nullopt;
      }
    });
  }
  return 0;
}
