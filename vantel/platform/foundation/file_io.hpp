#pragma once

#include <cstddef>
#include <functional>

#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/url.hpp"

namespace vantel::platform {

/// How `writeFile` puts the bytes in place.
enum class WriteMode {
  /// A new file in the target's folder, written, synced and then put in the
  /// target's place in one step: the target holds the old or the whole new
  /// content. A symbolic link at the target is followed, and the file it
  /// leads to is replaced (the link stays); anything there that is not a
  /// regular file is refused.
  atomic,
  /// As `atomic`, but anything already at the target (a dangling symbolic
  /// link too) is kept and the write fails with the Cocoa error 516.
  atomicWithoutReplacing,
  /// Open the target, refused unless it is a regular file, truncate it and
  /// write it. When writing fails after the truncation, the file is removed
  /// rather than left holding part of the content.
  inPlace,
};

/// 16 MiB: the bound on a file read for a desktop host (a thumbnail or a
/// preview, which hosts ask for on every file browsed, with no time-out),
/// and on any read whose caller names none. Palette files are far smaller.
inline constexpr std::size_t defaultMaximumFileBytes = std::size_t{16} << 20;

/// Reads the whole regular file, never more than `maximumBytes` + 1 bytes of
/// it. Throws `CocoaError` 260 (no such file), 257 (no permission), 263
/// (more than `maximumBytes` bytes), or 256: a folder, anything else that is
/// not a regular file (a FIFO, device or socket, refused before any byte is
/// read), or any other read failure.
Data readFile(const URL& url, std::size_t maximumBytes = defaultMaximumFileBytes);

/// Writes `data` to `url`. Throws `CocoaError` 513 (no permission), 640 (out
/// of space), 642 (read-only volume), 516 (the file exists, when it may not
/// be replaced) or 512 (not a regular file, or any other failure); on failure
/// an atomic write leaves the previous file untouched and no file behind, also
/// when the process is killed (unless the folder's file system has no unnamed
/// files, where a killed write may leave a hidden `.vantel-*.tmp` file).
void writeFile(const Data& data, const URL& url, WriteMode mode = WriteMode::atomic);

/// Where a streamed write puts its bytes as they are made.
class ByteSink {
 public:
  virtual void write(const void* bytes, std::size_t count) = 0;

 protected:
  ~ByteSink() = default;
};

/// As above, with the content made by `produce` while the file is written,
/// so that it is never whole in memory. What `produce` throws passes
/// unchanged, and the write then ends as a failed one does: an atomic write
/// leaves the previous file and nothing else, an in-place one removes what
/// it truncated.
void writeFile(const URL& url, WriteMode mode, const std::function<void(ByteSink&)>& produce);

}  // namespace vantel::platform
