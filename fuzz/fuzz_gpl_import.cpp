// GIMP palettes come from anywhere; importing must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/importers/gpl_importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vantel::GPLImporter::importPalette(vantel::platform::Data(data, data + size), "fuzz");
  } catch (const vantel::GPLImporter::GPLError&) {
  }
  return 0;
}
