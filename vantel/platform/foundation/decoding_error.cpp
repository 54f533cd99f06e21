#include "vantel/platform/foundation/decoding_error.hpp"

namespace vantel::platform {
namespace {

std::string message(DecodingError::Kind kind, const std::string& path, const std::string& description) {
  std::string text = describe(kind);
  if (!path.empty()) text += " at " + path;
  text += ": " + description;
  return text;
}

}  // namespace

const char* describe(DecodingError::Kind kind) {
  switch (kind) {
    case DecodingError::Kind::dataCorrupted: return "data corrupted";
    case DecodingError::Kind::keyNotFound: return "key not found";
    case DecodingError::Kind::typeMismatch: return "type mismatch";
    case DecodingError::Kind::valueNotFound: return "value not found";
  }
  return "decoding error";
}

DecodingError::DecodingError(Kind kind_, std::string codingPath_, std::string debugDescription_)
    : std::runtime_error(message(kind_, codingPath_, debugDescription_)),
      kind(kind_),
      codingPath(std::move(codingPath_)),
      debugDescription(std::move(debugDescription_)) {}

}  // namespace vantel::platform
