#pragma once

#include <string>

#include "vantel/platform/foundation/cocoa_error.hpp"

// The words every program prints for a file it could not read or write, so
// that the thumbnailer, the preview and the command line say the same for
// the same fault, and name the file once.
namespace vantel::platform {

/// Why, in a few words and without the file's name: "no such file", "is a
/// folder", "permission denied", "not a regular file", "too large", ...
std::string briefReason(const CocoaError& error);

/// "NAME: reason", NAME the error's path: "nosuch.gpl: no such file".
std::string fileErrorLine(const CocoaError& error);

}  // namespace vantel::platform
