// Palette documents come from anywhere; decoding must fail cleanly or succeed.
#include <cstdint>

#include "core/documents/palette_file_service.hpp"
#include "platform/foundation/decoding_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const vantel::Palette palette = vantel::PaletteFileService::decode(platform::Data(data, data + size));
    (void)vantel::PaletteFileService::encode(palette);
  } catch (const platform::DecodingError&) {
  }
  return 0;
}
