#pragma once

#include <stdexcept>
#include <string>

namespace vantel::platform {

/// A JSON decoding failure. The whole decoding fails; `codingPath` names the
/// value concerned, as in `colors[2].hex` (empty for the whole text).
class DecodingError : public std::runtime_error {
 public:
  enum class Kind { dataCorrupted, keyNotFound, typeMismatch, valueNotFound };

  DecodingError(Kind kind, std::string codingPath, std::string debugDescription);

  Kind kind;
  std::string codingPath;
  std::string debugDescription;
};

/// The name of a kind, as used in messages.
const char* describe(DecodingError::Kind kind);

}  // namespace vantel::platform
