#pragma once

#include <stdexcept>

namespace vantel::platform {

/// A library of the program's own, loaded on first use, that could not be
/// loaded: missing, damaged or of another build. It says nothing about the
/// file being read, so readers that turn their errors into "not a palette"
/// let it through.
struct LibraryLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace vantel::platform
