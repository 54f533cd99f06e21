#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantel::platform {

/// A local file URL: a file-system path with the path operations the core
/// relies on.
class URL {
 public:
  /// A URL for the given file-system path, taken as it is.
  static URL fileURL(std::string path);
  /// Parses a `file://` URI (percent-decoded, local host only) or takes any
  /// other text as a plain path. Absent for a URI of another scheme, a remote
  /// host, or a malformed percent escape.
  static std::optional<URL> fromArgument(std::string_view text);

  const std::string& path() const { return path_; }
  /// The last path component, trailing slashes ignored.
  std::string lastPathComponent() const;
  /// The text after the last dot of the last path component; empty when
  /// there is no dot, or the only dot starts the name.
  std::string pathExtension() const;
  /// The URL without its path extension and the dot before it.
  URL deletingPathExtension() const;
  /// The folder holding the last path component.
  URL deletingLastPathComponent() const;
  URL appendingPathComponent(std::string_view component) const;

  bool operator==(const URL&) const = default;

 private:
  explicit URL(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace vantel::platform
