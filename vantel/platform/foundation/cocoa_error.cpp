#include "vantel/platform/foundation/cocoa_error.hpp"

#include <cstring>
#include <utility>

namespace vantel::platform {
namespace {

std::string describe(int code, const std::string& path, int errnoValue, const std::string& reason) {
  const std::string file = path.empty() ? std::string("The file") : "The file \"" + path + "\"";
  if (!reason.empty())
    return file + (code < 512 ? " couldn't be opened because " : " couldn't be saved because ") + reason + ".";
  std::string text;
  switch (code) {
    case CocoaError::fileReadNoSuchFile: text = file + " couldn't be opened because there is no such file."; break;
    case CocoaError::fileReadNoPermission:
      text = file + " couldn't be opened because you don't have permission to view it.";
      break;
    case CocoaError::fileReadCorruptFile:
      text = file + " couldn't be opened because it isn't in the correct format.";
      break;
    case CocoaError::fileReadUnsupportedScheme:
      text = file + " couldn't be opened because the file kind is not supported.";
      break;
    case CocoaError::fileReadTooLarge: text = file + " couldn't be opened because it is too large."; break;
    case CocoaError::fileReadUnknown: text = file + " couldn't be opened."; break;
    case CocoaError::fileWriteNoPermission:
      text = file + " couldn't be saved because you don't have permission.";
      break;
    case CocoaError::fileWriteFileExists:
      text = file + " couldn't be saved because a file with the same name already exists.";
      break;
    case CocoaError::fileWriteOutOfSpace: text = file + " couldn't be saved because there isn't enough space."; break;
    case CocoaError::fileWriteVolumeReadOnly:
      text = file + " couldn't be saved because the volume is read only.";
      break;
    default: text = file + " couldn't be saved."; break;
  }
  // The code says it all for a missing file or a refused permission; for the
  // rest the system's reason is what the reader needs.
  const bool said = code == CocoaError::fileReadNoSuchFile || code == CocoaError::fileReadTooLarge ||
                    code == CocoaError::fileReadNoPermission || code == CocoaError::fileWriteNoPermission ||
                    code == CocoaError::fileWriteOutOfSpace || code == CocoaError::fileWriteFileExists ||
                    code == CocoaError::fileWriteVolumeReadOnly;
  if (errnoValue != 0 && !said) {
    text.pop_back();  // the full stop; the reason follows it
    text += " (";
    text += std::strerror(errnoValue);
    text += ").";
  }
  return text;
}

}  // namespace

CocoaError::CocoaError(int code_, std::string path_, int errnoValue_, std::string reason_)
    : std::runtime_error(describe(code_, path_, errnoValue_, reason_)),
      code(code_),
      path(std::move(path_)),
      errnoValue(errnoValue_),
      reason(std::move(reason_)) {}

CocoaError CocoaError::notRegularFile(int code, std::string path) {
  return CocoaError(code, std::move(path), 0, "it is not a regular file");
}

}  // namespace vantel::platform
