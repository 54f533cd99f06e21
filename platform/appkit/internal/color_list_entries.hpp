#pragma once
// Internal to the colour-list service: not installed.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vantel/platform/appkit/color.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform::colorlist {

/// What a colour-list archive holds: keys in file order, each with its
/// colour or none. An object that several entries refer to is decoded once
/// and shared by them, never copied per reference.
struct Entries {
  std::vector<std::shared_ptr<const std::string>> keys;
  std::vector<std::shared_ptr<const Color>> colors;  // null: the key has no colour
};

/// The text bytes (keys, catalogue and colour names) that decoding one list
/// may copy in all, counted for every copy. Real lists hold well under a
/// megabyte; a long text that thousands of references would each copy
/// stops here.
class TextBudget {
 public:
  static constexpr std::size_t maximumBytes = std::size_t{32} << 20;

  /// Takes `size` bytes from what is left; false when fewer are left.
  bool take(std::size_t size) {
    if (size > left_) return false;
    left_ -= size;
    return true;
  }

 private:
  std::size_t left_ = maximumBytes;
};

/// The old archiver's form (`streamtyped`); nothing when the bytes are not
/// one, are damaged, or would copy more text than the budget holds.
std::optional<Entries> decodeTypedStream(const Data& bytes, TextBudget& budget);

/// The keyed archiver's form in a binary property list; nothing when the
/// bytes are not one, are damaged, or would copy more text than the budget
/// holds.
std::optional<Entries> decodeKeyedArchive(const Data& bytes, TextBudget& budget);

/// Colour components written as decimal text separated by blanks, read
/// without a locale; a final zero byte ends the text. Nothing for text that
/// holds anything else.
std::optional<std::vector<double>> parseComponentText(std::span<const std::uint8_t> text);

}  // namespace vantel::platform::colorlist
