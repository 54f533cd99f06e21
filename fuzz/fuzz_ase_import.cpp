// Swatch-exchange files come from anywhere; importing must fail cleanly or succeed,
// with LAB entries skipped or converted.
#include <cstdint>

#include "vantel/core/importers/ase_importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  for (const bool convertLab : {false, true}) {
    try {
      (void)vantel::ASEImporter::importPalette(bytes, "fuzz", vantel::ImportOptions{.convertLab = convertLab});
    } catch (const vantel::ASEImporter::ASEError&) {
    }
  }
  return 0;
}
