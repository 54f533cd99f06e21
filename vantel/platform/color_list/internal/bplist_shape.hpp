#pragma once
// Internal to the colour-list service: not installed.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform::colorlist {

/// A binary property list whose outline has been checked, read in place.
/// Objects are found through the offset table and read from the bytes when
/// asked for; nothing is copied or expanded, so an object that many
/// references share costs no more than one that a single reference uses.
class BplistShape {
 public:
  /// Thrown when an object is not what the reader asked for, or not a valid
  /// object at all.
  struct Damaged {};

  enum class Kind : std::uint8_t {
    null,
    boolean,
    integer,
    real,
    date,
    data,
    asciiString,
    utf16String,
    uid,
    array,
    set,
    dictionary
  };

  /// One object, read where it lies.
  struct Object {
    Kind kind;
    /// Bytes of data, an ASCII string or a number; code units of a UTF-16
    /// string; references of an array or set; key-value pairs of a
    /// dictionary.
    std::uint64_t count;
    /// The payload: bytes, big-endian code units, the value, or references.
    std::span<const std::uint8_t> body;
  };

  /// The list when its trailer, offset table and every object reachable
  /// from the top lie within the data, its containers nest at most a few
  /// levels without cycles, and the graph, each shared object counted every
  /// time it is referred to, stays small. Nothing otherwise.
  static std::optional<BplistShape> check(const Data& bytes);

  std::uint64_t top() const { return top_; }
  /// The number of objects in the offset table; every index is below it.
  std::uint64_t objectCount() const { return objectCount_; }
  /// The size of the bytes the objects lie in.
  std::size_t objectBytes() const { return objects_.size(); }
  /// The object with this index in the offset table.
  Object object(std::uint64_t index) const;
  /// The `i`-th reference of an array or set; of a dictionary, its keys
  /// come first, then its values.
  std::uint64_t reference(const Object& container, std::uint64_t i) const {
    const bool isContainer = container.kind == Kind::array || container.kind == Kind::set;
    if (!isContainer && container.kind != Kind::dictionary) throw Damaged{};
    return referenceAt(container.body, i);
  }
  /// The value a dictionary holds under a string key; nothing when it has
  /// no such key (the first of equal keys counts).
  std::optional<std::uint64_t> value(const Object& dictionary, std::string_view key) const;
  /// Whether the object is a string (either encoding) with this ASCII text.
  static bool hasText(const Object& object, std::string_view text);
  /// The unsigned value of an integer (its low 64 bits) or a UID.
  static std::uint64_t unsignedValue(const Object& object) {
    if (object.kind != Kind::integer && object.kind != Kind::uid) throw Damaged{};
    // A 16-byte integer is read by its low 64 bits, as other readers do.
    const std::size_t size = std::min<std::size_t>(object.body.size(), 8);
    if (size == 0) throw ByteReader::OutOfBytes{};
    return bigEndian(object.body.data() + object.body.size() - size, size);
  }

  /// The unsigned big-endian number in the `size` bytes (at most 8) at `at`.
  static std::uint64_t bigEndian(const std::uint8_t* at, std::size_t size) {
    // Offsets and references take one to three bytes in all but huge
    // lists, and are read for every object, so those sizes go straight.
    switch (size) {
      case 1: return at[0];
      case 2: return std::uint64_t{at[0]} << 8 | at[1];
      case 3: return std::uint64_t{at[0]} << 16 | std::uint64_t{at[1]} << 8 | at[2];
      default: {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = value << 8 | at[i];
        return value;
      }
    }
  }

 private:
  BplistShape(std::span<const std::uint8_t> objects, std::span<const std::uint8_t> offsetTable, std::size_t offsetSize,
              std::size_t referenceSize, std::uint64_t objectCount, std::uint64_t top)
      : objects_(objects),
        offsetTable_(offsetTable),
        offsetSize_(offsetSize),
        referenceSize_(referenceSize),
        objectCount_(objectCount),
        top_(top) {}

  // Where an object's marker sits. The offset table is the index of the
  // objects, read in place: no object is looked for by walking others.
  // The bounds of the offset table and of each container's references are
  // checked once, when the table is found and when the object is read, so
  // these reads only check what they give.
  std::uint64_t offset(std::uint64_t index) const {
    if (index >= objectCount_) throw Damaged{};
    const std::uint64_t at =
        bigEndian(offsetTable_.data() + static_cast<std::size_t>(index) * offsetSize_, offsetSize_);
    if (at < 8 || at >= objects_.size()) throw Damaged{};
    return at;
  }
  // The `i`-th of the references in `body`.
  std::uint64_t referenceAt(std::span<const std::uint8_t> body, std::uint64_t i) const {
    if (i >= body.size() / referenceSize_) throw Damaged{};
    return knownReference(body, i);
  }
  // The same when the caller knows `i` to be below their number.
  std::uint64_t knownReference(std::span<const std::uint8_t> body, std::uint64_t i) const {
    const std::uint64_t index = bigEndian(body.data() + static_cast<std::size_t>(i) * referenceSize_, referenceSize_);
    if (index >= objectCount_) throw Damaged{};
    return index;
  }
  bool isSafe() const;

  std::span<const std::uint8_t> objects_;  // the bytes before the offset table
  std::span<const std::uint8_t> offsetTable_;
  std::size_t offsetSize_;
  std::size_t referenceSize_;
  std::uint64_t objectCount_;
  std::uint64_t top_;
};

}  // namespace vantel::platform::colorlist
