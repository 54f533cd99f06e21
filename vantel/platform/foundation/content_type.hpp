#pragma once

#include <string>
#include <vector>

namespace vantel::platform {

/// A uniform type: an identifier and the identifiers it conforms to.
struct ContentType {
  std::string identifier;
  std::vector<std::string> conformsTo;

  /// An exported type declared by this program.
  static ContentType exportedAs(std::string identifier, const ContentType& parent);
  /// "public.json".
  static const ContentType& json();

  /// Whether this type is `other` or conforms to it.
  bool conforms(const ContentType& other) const;

  bool operator==(const ContentType&) const = default;
};

}  // namespace vantel::platform
