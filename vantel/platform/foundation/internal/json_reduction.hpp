#pragma once

#include <simdjson.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "vantel/platform/foundation/json_reader.hpp"

// The checking copy behind `JSONDecoder::parse` with a shape: one pass over
// the text, in memory that does not grow with it, that finds every fault
// simdjson would find (and names the one it would name) while copying only
// what the shape reads.
namespace vantel::platform::json_reduction {

/// Text for simdjson, followed by the padding it reads past the end.
struct PaddedText {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

struct Reduced {
  /// The document with what the shape does not read left out; the array
  /// member, when it is one, holds no elements here.
  PaddedText root;
  /// Whether the first array member is an array, whose elements follow.
  bool streamed = false;
  /// The kept elements, each followed by a comma, with no white space.
  PaddedText elements;
  /// Where each batch of elements ends in `elements`, in order.
  std::vector<std::size_t> batchEnds;
  std::size_t count = 0;
};

/// The batch size that the elements are cut into, in bytes of text; a
/// batch holds at least one element.
inline constexpr std::size_t batchBytes = 64 * 1024;

/// Reduces one JSON text; a text that simdjson would refuse gives the
/// error simdjson gives for it, here as the thrown `code`.
struct Invalid {
  simdjson::error_code code;
};
Reduced reduce(std::string_view text, const JSONReadShape& shape);

}  // namespace vantel::platform::json_reduction
