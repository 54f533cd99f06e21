#include "vantel/core/model/palette.hpp"

#include <unordered_set>

#include "vantel/core/model/hash_combine.hpp"

namespace vantel {

Palette::Palette() : Palette(std::string("Untitled Palette")) {}

Palette::Palette(std::string name_, std::vector<PaletteColor> colors_)
    : id(platform::UUID::random()), name(std::move(name_)), colors(std::move(colors_)), createdDate(platform::now()) {
  modifiedDate = platform::now();
}

Palette::Palette(platform::UUID id_, std::string name_, std::vector<PaletteColor> colors_, platform::Date createdDate_,
                 platform::Date modifiedDate_, bool isFavorite_)
    : id(id_),
      name(std::move(name_)),
      colors(std::move(colors_)),
      createdDate(createdDate_),
      modifiedDate(modifiedDate_),
      isFavorite(isFavorite_) {}

void Palette::touch() { modifiedDate = platform::now(); }

void Palette::merge(const Palette& other, bool removeDuplicates) {
  if (!removeDuplicates) {
    // Copy first: `other` may be this palette itself.
    std::vector<PaletteColor> appended = other.colors;
    colors.insert(colors.end(), appended.begin(), appended.end());
  } else {
    // The set holds this palette's colours only, so two equal colours of the
    // other palette are both kept when this one has neither.
    std::unordered_set<std::string> present;
    present.reserve(colors.size());
    for (const PaletteColor& color : colors) present.insert(color.fingerprint());
    std::vector<PaletteColor> kept;
    for (const PaletteColor& color : other.colors)
      if (!present.contains(color.fingerprint())) kept.push_back(color);
    colors.insert(colors.end(), kept.begin(), kept.end());
  }
  touch();
}

}  // namespace vantel

std::size_t std::hash<vantel::Palette>::operator()(const vantel::Palette& palette) const noexcept {
  std::size_t seed = std::hash<vantel::platform::UUID>{}(palette.id);
  vantel::hashCombine(seed, palette.name);
  for (const vantel::PaletteColor& color : palette.colors) vantel::hashCombine(seed, color);
  vantel::hashCombine(seed, palette.createdDate.time_since_epoch().count());
  vantel::hashCombine(seed, palette.modifiedDate.time_since_epoch().count());
  vantel::hashCombine(seed, palette.isFavorite);
  return seed;
}
