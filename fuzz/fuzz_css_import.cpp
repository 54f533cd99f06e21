// Style sheets come from anywhere; importing must fail cleanly or succeed
// in both dialects, and an import for a picture agree with the full one.
#include <cstdint>

#include "vantel/core/importers/css_importer.hpp"
#include "fuzz/colour_limit_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantel::platform::Data bytes(data, data + size);
  for (const auto dialect : {vantel::CSSImporter::Dialect::css, vantel::CSSImporter::Dialect::scss}) {
    vantel::fuzz::importBothWays([&](std::size_t maximumColors) -> std::optional<vantel::ImportResult> {
      try {
        return vantel::CSSImporter::importPalette(bytes, "fuzz", dialect,
                                                  vantel::ImportOptions{.maximumColors = maximumColors});
      } catch (const vantel::CSSImporter::CSSError&) {
        return std::nullopt;
      }
    });
  }
  return 0;
}
