#pragma once

#include <cstddef>
#include <functional>

namespace vantel {

/// Mixes the hash of `value` into `seed`.
template <typename T>
void hashCombine(std::size_t& seed, const T& value) {
  seed ^= std::hash<T>{}(value) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

}  // namespace vantel
