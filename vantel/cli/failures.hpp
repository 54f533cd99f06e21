#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace vantel::cli {

/// A file that could not be read, decoded, imported or written: the message
/// names the file, then gives the error's own description.
struct FileFailure : std::runtime_error {
  FileFailure(const std::string& file, const std::string& reason) : std::runtime_error(file + ": " + reason) {}
};

/// Arguments that make no sense together: a usage error.
struct UsageFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The one line on stderr for a failure: "vantel: " and its message, with
/// control characters escaped.
void report(const std::exception& failure);

}  // namespace vantel::cli
