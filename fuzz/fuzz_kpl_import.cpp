// Krita palettes come from anywhere; importing must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/importers/kpl_importer.hpp"
#include "zip_entry_mutator.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vantel::KPLImporter::importPalette(vantel::platform::Data(data, data + size), "fuzz");
  } catch (const vantel::KPLImporter::KPLError&) {
  }
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
  return vantel::fuzz::mutateZipEntry(data, size, maxSize, seed, "colorset.xml");
}
