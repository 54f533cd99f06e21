// Palette documents come from anywhere; decoding must fail cleanly or succeed.
#include <cstdint>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const vantel::Palette palette = vantel::PaletteFileService::decode(vantel::platform::Data(data, data + size));
    (void)vantel::PaletteFileService::encode(palette);
  } catch (const vantel::platform::DecodingError&) {
  }
  return 0;
}
