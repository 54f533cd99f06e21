#pragma once
// Internal to the readers: not installed.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vantel/core/model/palette_color.hpp"

namespace vantel {

/// Reserves room for `count` colours, its pages mapped at once when the room
/// is large: the kernel then maps them in one call instead of one fault per
/// page as the colours are written, about a tenth of a large file's import.
/// A kernel without the call leaves them to fault as before.
inline void reserveMapped(std::vector<PaletteColor>& colors, std::size_t count) {
  colors.reserve(count);
  constexpr std::size_t smallest = std::size_t{1} << 20;
  if ((colors.capacity() - colors.size()) * sizeof(PaletteColor) < smallest) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(colors.data() + colors.size()) + page - 1) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(colors.data() + colors.capacity()) / page * page;
#ifdef MADV_POPULATE_WRITE
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace vantel
