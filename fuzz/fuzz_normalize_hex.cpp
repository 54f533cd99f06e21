// Colour texts are typed by people and read from files of every kind.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vantel/core/color/hex_form.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string normal = vantel::ColorEngine::normalizeHex(text);
  if (normal.size() < 7 || normal[0] != '#') std::abort();
  // For ASCII the normal form is "#" and six hex digits, and it is stable.
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii && (normal.size() != 7 || vantel::ColorEngine::normalizeHex(normal) != normal)) std::abort();
  (void)vantel::ColorEngine::isValidHex(text);
  (void)vantel::ColorEngine::rgbaComponents(text, 1.0);
  return 0;
}
