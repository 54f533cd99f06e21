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
  /// underlying POSIX error, 0 when there is none.
  CocoaError(int code, std::string path = {}, int errnoValue = 0);

  int code;
  std::string path;
  int errnoValue;
};

}  // namespace vantel::platform
