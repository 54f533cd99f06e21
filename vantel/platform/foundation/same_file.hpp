#pragma once

#include "vantel/platform/foundation/url.hpp"

namespace vantel::platform {

/// Whether the two paths lead to one existing file (the same device and
/// inode, symbolic links followed): a write to `output` would replace the
/// file `input` is read from. False when either does not exist.
bool isSameFile(const URL& input, const URL& output);

/// What every program says, after the output's name, when it refuses to
/// write over its input.
inline constexpr const char* outputIsInputReason = "is the input file; nothing was written (name another output)";

}  // namespace vantel::platform
