#include "vantel/core/model/palette_color.hpp"

#include <charconv>
#include <cmath>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/model/hash_combine.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel {
namespace {

double clampOpacity(double opacity) {
  if (!(opacity >= 0)) return 0;  // negative or not a number
  if (!(opacity < 1)) return 1;
  return opacity;
}

}  // namespace

PaletteColor::PaletteColor(platform::UUID id_, std::optional<std::string> name_, std::string_view hex_, double opacity_,
                           PaletteColorSpace colorSpace_)
    : id(id_),
      name(std::move(name_)),
      hex(ColorEngine::normalizeHex(hex_)),
      opacity(clampOpacity(opacity_)),
      colorSpace(colorSpace_) {}

PaletteColor::PaletteColor(std::optional<std::string> name_, std::string_view hex_, double opacity_,
                           PaletteColorSpace colorSpace_)
    : PaletteColor(platform::UUID::random(), std::move(name_), hex_, opacity_, colorSpace_) {}

std::string PaletteColor::displayName() const {
  if (name && !name->empty()) return *name;
  return platform::unicode::uppercased(hex);
}

std::string PaletteColor::fingerprint() const {
  std::string key = platform::unicode::lowercased(hex);
  char buffer[400];  // "%.3f" of the largest double needs 309 digits before the point
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, opacity, std::chars_format::fixed, 3).ptr;
  key += '|';
  key.append(buffer, end);
  return key;
}

}  // namespace vantel

std::size_t std::hash<vantel::PaletteColor>::operator()(const vantel::PaletteColor& color) const noexcept {
  std::size_t seed = std::hash<vantel::platform::UUID>{}(color.id);
  vantel::hashCombine(seed, color.name.has_value());
  if (color.name) vantel::hashCombine(seed, *color.name);
  vantel::hashCombine(seed, color.hex);
  vantel::hashCombine(seed, color.opacity == 0 ? 0.0 : color.opacity);  // -0 hashes as 0
  vantel::hashCombine(seed, color.colorSpace);
  return seed;
}
