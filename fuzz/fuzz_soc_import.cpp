// LibreOffice colour tables come from anywhere; importing must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/importers/soc_importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vantel::SOCImporter::importPalette(vantel::platform::Data(data, data + size), "fuzz");
  } catch (const vantel::SOCImporter::SOCError&) {
  }
  return 0;
}
