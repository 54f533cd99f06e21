#pragma once

#include <cstddef>

#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::platform {

/// How `writeFile` puts the bytes in place.
enum class WriteMode {
  /// A temporary file in the same folder, written, synced and renamed over
  /// the target: the target holds the old or the whole new content.
  atomic,
  /// As `atomic`, but an existing target is kept and the write fails with
  /// the Cocoa error 516.
  atomicWithoutReplacing,
  /// Open, truncate and write the target itself.
  inPlace,
};

/// Reads the whole file. Throws `CocoaError` 260 (no such file), 257 (no
/// permission) or 256 (a directory, or any other read failure).
Data readFile(const URL& url);

/// As `readFile`, but a file of more than `maximumBytes` bytes is refused
/// with the Cocoa error 263.
Data readFile(const URL& url, std::size_t maximumBytes);

/// Writes `data` to `url`. Throws `CocoaError` 513 (no permission), 640 (out
/// of space), 642 (read-only volume), 516 (the file exists, when it may not
/// be replaced) or 512 (any other failure); on failure an atomic write leaves
/// the previous file untouched.
void writeFile(const Data& data, const URL& url, WriteMode mode = WriteMode::atomic);

}  // namespace vantel::platform
