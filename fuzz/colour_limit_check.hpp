#pragma once
// The pictures import only the colours they show; what they keep must be
// what the full import gives first, counted alike, and a file that one
// import refuses the other refuses too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "vantel/core/importers/import_result.hpp"

namespace vantel::fuzz {

/// The number of colours a picture keeps.
inline constexpr std::size_t pictureColors = 12;

/// Aborts unless `some`, imported keeping `pictureColors`, agrees with `all`.
inline void checkColourLimit(const std::optional<ImportResult>& all, const std::optional<ImportResult>& some) {
  if (all.has_value() != some.has_value()) std::abort();
  if (!all) return;
  const auto& full = all->palette.colors;
  const auto& kept = some->palette.colors;
  if (some->importedCount != all->importedCount || some->palette.name != all->palette.name ||
      kept.size() != std::min(full.size(), pictureColors))
    std::abort();
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i].name != full[i].name || kept[i].hex != full[i].hex || kept[i].opacity != full[i].opacity ||
        kept[i].colorSpace != full[i].colorSpace)
      std::abort();
}

/// Runs `import(maximumColors)` with no limit and with the picture's; it
/// gives nothing when the reader refuses the file.
template <typename Import>
void importBothWays(Import&& import) {
  checkColourLimit(import(SIZE_MAX), import(pictureColors));
}

}  // namespace vantel::fuzz
