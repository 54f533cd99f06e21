#pragma once

// The libraries a program loads only when it needs them (the preview
// window, the text layout), installed in Debian's place for a package's
// private libraries. Internal to the platform layer.

namespace vantel::platform {

/// The library of that file name, opened with RTLD_NOW | RTLD_LOCAL from
/// the executable's run path (lib/<triplet>/vantel beside bin when
/// installed, the build tree's own folder), else from the folders it is
/// installed in by this build's prefix and by the Debian package. Throws std::runtime_error naming `what` and the
/// reason.
void* openPrivateLibrary(const char* fileName, const char* what);

}  // namespace vantel::platform
