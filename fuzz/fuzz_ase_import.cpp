// Swatch-exchange files come from anywhere; importing must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/importers/ase_importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vantel::ASEImporter::importPalette(vantel::platform::Data(data, data + size), "fuzz");
  } catch (const vantel::ASEImporter::ASEError&) {
  }
  return 0;
}
