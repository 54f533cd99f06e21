#pragma once

#include <cstdint>
#include <vector>

namespace vantel::platform {

/// A whole file's contents, or any other byte buffer.
using Data = std::vector<std::uint8_t>;

}  // namespace vantel::platform
