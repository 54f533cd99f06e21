#pragma once

#include <stdexcept>
#include <string>

namespace vantel::platform {

/// A file-access error with the Cocoa error domain's codes, so callers can
/// tell the kinds of failure apart exactly as the code says.
class CocoaError : public std::runtime_error {
 public:
  enum Code : int {
    fileReadUnknown = 256,
    fileReadNoPermission = 257,
    fileReadCorruptFile = 259,
    fileReadNoSuchFile = 260,
    fileReadUnsupportedScheme = 262,
    fileReadTooLarge = 263,
    fileWriteUnknown = 512,
    fileWriteNoPermission = 513,
    fileWriteFileExists = 516,
    fileWriteOutOfSpace = 640,
    fileWriteVolumeReadOnly = 642,
  };

  /// `path` names the file concerned (may be empty); `errnoValue` is the
  /// underlying POSIX error, 0 when there is none; `reason` says why in words
  /// where no POSIX error does (a FIFO where a file belongs), empty otherwise.
  CocoaError(int code, std::string path = {}, int errnoValue = 0, std::string reason = {});

  /// A read (256) or write (512) refused because the path names a FIFO,
  /// device, socket or folder rather than a regular file.
  static CocoaError notRegularFile(int code, std::string path);

  int code;
  std::string path;
  int errnoValue;
  std::string reason;
};

}  // namespace vantel::platform
