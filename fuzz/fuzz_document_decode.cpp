// Palette documents come from anywhere; decoding must fail cleanly or succeed,
// an import for a picture agree with the full one, and reading only what the
// decoder uses give what the whole tree gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "fuzz/colour_limit_check.hpp"
#include "tests/support/shaped_read_check.hpp"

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
  if (const std::string difference = vantel::test::shapedReadDiffers(bytes); !difference.empty()) {
    std::fprintf(stderr, "%s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
