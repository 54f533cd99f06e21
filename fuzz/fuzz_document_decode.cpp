// Palette documents come from anywhere; decoding must fail cleanly or succeed,
// and an import for a picture agree with the full one.
#include <cstdint>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "fuzz/colour_limit_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  try {
    const vantel::Palette palette = vantel::PaletteFileService::decode(bytes);
    (void)vantel::PaletteFileService::encode(palette);
  } catch (const vantel::platform::DecodingError&) {
  }
  vantel::fuzz::importBothWays([&](std::size_t maximumColors) -> std::optional<vantel::ImportResult> {
    try {
      return vantel::PaletteFileService::importData(bytes, "color-palette", "fuzz",
                                                    vantel::ImportOptions{.maximumColors = maximumColors});
    } catch (const vantel::platform::DecodingError&) {
      return std::nullopt;
    }
  });
  return 0;
}
