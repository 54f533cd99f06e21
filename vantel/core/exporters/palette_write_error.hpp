#pragma once

#include <stdexcept>
#include <string>

namespace vantel::PaletteWriters {

/// A palette that a file format cannot hold, such as more colours than
/// its count field can say. Nothing is written then.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vantel::PaletteWriters
