#include "vantel/platform/foundation/file_error_text.hpp"

#include <cerrno>
#include <cstring>

namespace vantel::platform {
namespace {

// The system's words, as a clause: "No space left on device" reads on after
// a colon as "no space left on device".
std::string systemReason(int errnoValue) {
  if (errnoValue == EISDIR) return "is a folder";
  std::string text = std::strerror(errnoValue);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] < 'A' || text[1] > 'Z'))
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::string why(const CocoaError& error) {
  if (!error.reason.empty()) {
    // The readers' and the file layer's own reasons are clauses after "because".
    std::string reason = error.reason;
    if (reason.starts_with("it is ")) reason.erase(0, 6);
    return reason;
  }
  switch (error.code) {
    case CocoaError::fileReadNoSuchFile: return "no such file";
    case CocoaError::fileReadNoPermission:
    case CocoaError::fileWriteNoPermission: return "permission denied";
    case CocoaError::fileReadCorruptFile: return "not a palette file it can read";
    case CocoaError::fileReadUnsupportedScheme: return "not a kind of file it can read";
    case CocoaError::fileReadTooLarge: return "too large";
    case CocoaError::fileWriteFileExists: return "already exists";
    case CocoaError::fileWriteOutOfSpace: return "not enough space";
    case CocoaError::fileWriteVolumeReadOnly: return "on a read-only volume";
    default: break;
  }
  if (error.errnoValue != 0) return systemReason(error.errnoValue);
  return "cannot be read";
}

}  // namespace

std::string briefReason(const CocoaError& error) {
  if (error.code < CocoaError::fileWriteUnknown || error.code == CocoaError::fileWriteFileExists) return why(error);
  // A write names its output: what stopped it follows.
  const std::string reason = why(error);
  return reason == "cannot be read" ? "cannot be written" : "cannot be written: " + reason;
}

std::string fileErrorLine(const CocoaError& error) {
  return (error.path.empty() ? std::string("the file") : error.path) + ": " + briefReason(error);
}

}  // namespace vantel::platform
