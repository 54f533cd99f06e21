// Photoshop swatch files come from anywhere; importing must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/importers/aco_importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vantel::ACOImporter::importPalette(vantel::platform::Data(data, data + size), "fuzz");
  } catch (const vantel::ACOImporter::ACOError&) {
  }
  return 0;
}
