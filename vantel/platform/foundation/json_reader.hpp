#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/date.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"

namespace vantel::platform {

/// What a reader takes from a document whose top level is an object: the
/// members it reads (`keys`), one of them an array (`arrayKey`) whose
/// elements it visits in turn, and the members it reads of each element
/// (`elementKeys`). Every other value it reads as a scalar, so that of an
/// array or object there only the kind matters. At most 64 keys each.
struct JSONReadShape {
  std::vector<std::string_view> keys;
  std::string_view arrayKey;
  std::vector<std::string_view> elementKeys;
};

/// One value of a parsed JSON text, with the way to it. Every accessor
/// throws `DecodingError` naming the coding path: `typeMismatch` for a value
/// of another JSON type, `valueNotFound` for null, `keyNotFound` for a
/// missing member, `dataCorrupted` for a value out of range.
///
/// A node refers to its parent for the path, so a node must not outlive the
/// node it came from; members and elements are therefore only taken from
/// named nodes, never from temporaries.
class JSONNode {
 public:
  bool isNull() const;
  std::string codingPath() const;

  /// The member; `keyNotFound` when absent.
  JSONNode member(std::string_view key) const&;
  JSONNode member(std::string_view key) const&& = delete;
  /// The member, or nothing when the key is absent or holds null.
  std::optional<JSONNode> memberIfPresent(std::string_view key) const&;
  std::optional<JSONNode> memberIfPresent(std::string_view key) const&& = delete;

  std::string_view string() const;
  /// Any JSON number as a double.
  double number() const;
  /// An integral number within the signed 64-bit range (1.0 counts).
  std::int64_t int64() const;
  bool boolean() const;
  /// An ISO 8601 date-time text.
  Date date() const;

  /// Calls `visit` for each element of an array, in order. The elements of
  /// a shape's array are parsed while they are visited, a few at a time:
  /// such a node is visited by one loop at a time, and its element nodes
  /// live only during their visit.
  void forEachElement(const std::function<void(const JSONNode&)>& visit) const&;
  void forEachElement(const std::function<void(const JSONNode&)>& visit) const&& = delete;
  /// The number of elements of an array.
  std::size_t count() const;

  /// The parser's value, known only to the reader's source.
  struct Element;
  /// The elements of a shape's array, kept apart from the tree.
  struct Stream;

 private:
  friend class JSONDecoder;
  JSONNode(const Element& element, const JSONNode* parent, std::string_view key);
  JSONNode(const Element& element, const JSONNode* parent, std::size_t index);

  const Element& element() const;
  std::optional<JSONNode> find(std::string_view key) const;
  [[noreturn]] void mismatch(const char* expected) const;
  void appendPath(std::string& out) const;

  // The parser's value, held by value so that nodes stay cheap to copy; its
  // size is checked where the type is known.
  alignas(8) std::byte element_[16];
  const JSONNode* parent_ = nullptr;
  // On the root: the array member that is kept apart; on that member: its
  // elements.
  const Stream* stream_ = nullptr;
  std::string_view key_;  // into the parsed document, never the caller's text
  std::size_t index_ = 0;
  bool isIndex_ = false;
};

/// A JSON reader over one text. Each reading makes its own decoder; the
/// nodes it hands out live as long as it does.
class JSONDecoder {
 public:
  JSONDecoder();
  ~JSONDecoder();
  JSONDecoder(const JSONDecoder&) = delete;
  JSONDecoder& operator=(const JSONDecoder&) = delete;

  /// Parses the whole buffer; `dataCorrupted` when it is not one JSON value.
  const JSONNode& parse(const Data& data);
  /// Parses as above, refusing what it refuses with the same error, but
  /// holds only what `shape` reads, with the elements of its array apart:
  /// the memory beyond the text is that of the values read, however large
  /// or deep the rest.
  const JSONNode& parse(const Data& data, const JSONReadShape& shape);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  std::unique_ptr<JSONNode::Stream> stream_;
  std::optional<JSONNode> root_;
};

}  // namespace vantel::platform
