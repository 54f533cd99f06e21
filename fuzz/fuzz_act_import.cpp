// Colour tables come from anywhere; importing must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/importers/act_importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vantel::ACTImporter::importPalette(vantel::platform::Data(data, data + size), "fuzz");
  } catch (const vantel::ACTImporter::ACTError&) {
  }
  return 0;
}
