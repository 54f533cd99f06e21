#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/date.hpp"

namespace vantel::platform {

/// A value the JSON writer refuses (a number that is not finite).
class EncodingError : public std::runtime_error {
 public:
  EncodingError(std::string codingPath, const std::string& description);
  std::string codingPath;
};

/// A JSON value to be written. Objects keep their members in the order
/// given; the writer sorts them when asked to.
struct JSONValue {
  using Array = std::vector<JSONValue>;
  using Object = std::vector<std::pair<std::string, JSONValue>>;
  using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Date, Array, Object>;

  Storage storage;

  JSONValue() : storage(nullptr) {}
  JSONValue(std::nullptr_t) : storage(nullptr) {}
  JSONValue(bool value) : storage(value) {}
  JSONValue(std::int64_t value) : storage(value) {}
  JSONValue(double value) : storage(value) {}
  JSONValue(std::string value) : storage(std::move(value)) {}
  JSONValue(const char* value) : storage(std::string(value)) {}
  JSONValue(Date value) : storage(value) {}
  JSONValue(Array value) : storage(std::move(value)) {}
  JSONValue(Object value) : storage(std::move(value)) {}
};

/// The JSON writer's settings.
struct JSONEncoder {
  /// One member or element per line, two spaces per level, " : " between
  /// a key and its value.
  bool prettyPrinted = false;
  /// Object keys in ascending byte order.
  bool sortedKeys = false;

  /// Writes the value; dates as ISO 8601 texts, strings with the standard
  /// escapes (the solidus as \/) and non-ASCII as UTF-8, numbers in the
  /// shortest form that reads back the same. Throws `EncodingError` for a
  /// number that is not finite; nothing is produced then.
  Data encode(const JSONValue& value) const;
};

}  // namespace vantel::platform
