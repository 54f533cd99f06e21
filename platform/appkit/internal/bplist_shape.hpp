#pragma once
// Internal to the colour-list service: not installed.

#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform::colorlist {

/// Whether a binary property list is well formed in its outline (trailer,
/// offset table, container references all within the data) and its
/// containers nest at most a few levels, without cycles. libplist follows
/// nesting by recursion, so only such lists are handed to it.
bool bplistShapeIsSafe(const Data& bytes);

}  // namespace vantel::platform::colorlist
