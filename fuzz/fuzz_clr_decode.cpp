// Colour lists come from anywhere; both archive forms must open or fail cleanly.
#include <cstdint>

#include "vantel/core/importers/clr_importer.hpp"
#include "vantel/platform/appkit/color_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto list = vantel::platform::ColorList::fromData("fuzz", vantel::platform::Data(data, data + size));
  if (!list) return 0;
  try {
    (void)vantel::CLRImporter::importPalette(*list, "");
  } catch (const vantel::CLRImporter::CLRError&) {
  }
  return 0;
}
