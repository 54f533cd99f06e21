// SwatchBooker books come from anywhere; importing must fail cleanly or
// succeed, and an import for a picture agree with the full one.
#include <cstdint>

#include "vantel/core/importers/sbz_importer.hpp"
#include "fuzz/colour_limit_check.hpp"
#include "fuzz/zip_entry_mutator.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  vantel::fuzz::importBothWays([&](std::size_t maximumColors) -> std::optional<vantel::ImportResult> {
    try {
      return vantel::SBZImporter::importPalette(bytes, "fuzz", vantel::ImportOptions{.maximumColors = maximumColors});
    } catch (const vantel::SBZImporter::SBZError&) {
      return std::nullopt;
    }
  });
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
  return vantel::fuzz::mutateZipEntry(data, size, maxSize, seed, "swatchbook.xml");
}
