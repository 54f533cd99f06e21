#pragma once

// Memory about to be written whole, mapped at once.

#include <cstddef>

namespace vantel::platform {

/// Maps the whole pages within `bytes` from `begin` in one call, instead of
/// one fault per page as they are first written; a kernel without the call
/// leaves them to fault as before.
void mapPagesNow(void* begin, std::size_t bytes);

}  // namespace vantel::platform
