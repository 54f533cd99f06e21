#pragma once
// Internal to the colour-list service: not installed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/platform/color/color.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform::colorlist {

/// What a colour-list archive holds: keys in file order, each with its
/// colour or none. Texts and colours are numbers, one per object of the
/// archive, in plain arrays: an object that several entries refer to is
/// decoded once and shared by its number, never copied per reference, and
/// no object costs an allocation of its own. Colours are checked while the
/// archive is decoded but made only when asked for, since a list often
/// holds only a few of them.
class Entries {
 public:
  static constexpr std::uint32_t noColor = UINT32_MAX;

  virtual ~Entries() = default;

  /// The decoded texts: views of the archive's bytes, or of copies where
  /// decoding changed them. They live as long as the entries and the bytes.
  const std::vector<std::string_view>& texts() const { return texts_; }
  /// Per entry, the number of its key's text and of its colour (noColor
  /// for none).
  const std::vector<std::uint32_t>& keys() const { return keys_; }
  const std::vector<std::uint32_t>& colors() const { return colors_; }

  /// The colour with this number, as the archive holds it.
  virtual Color color(std::uint32_t number) = 0;

 protected:
  /// A text from bytes that should be UTF-8, repaired when they are not;
  /// gives its number.
  std::uint32_t addText(std::string_view bytes);
  /// A text that decoding made.
  std::uint32_t addText(std::string decoded);
  /// Room for `count` texts and entries, when the archive's size allows them.
  void reserve(std::size_t texts, std::size_t entries);
  void addEntry(std::uint32_t key, std::uint32_t color) {
    keys_.push_back(key);
    colors_.push_back(color);
  }

 private:
  std::vector<std::string_view> texts_;
  std::deque<std::string> changedTexts_;  // a deque keeps its elements in place, so views stay valid
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint32_t> colors_;
};

/// The text bytes (keys, catalogue and colour names) that decoding one list
/// may decode and copy in all, counted for every text and every copy. Real
/// lists hold well under a megabyte; a long text that thousands of
/// references would each copy stops here.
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
/// one, are damaged, or would copy more text than the budget holds. The
/// entries refer to `bytes`, which must outlive them.
std::unique_ptr<Entries> decodeTypedStream(const Data& bytes, TextBudget& budget);

/// The keyed archiver's form in a binary property list; nothing when the
/// bytes are not one, are damaged, or would copy more text than the budget
/// holds. The entries refer to `bytes`, which must outlive them. `makeAll`:
/// the list will hold every colour, so each is made once, as it is checked.
std::unique_ptr<Entries> decodeKeyedArchive(const Data& bytes, TextBudget& budget, bool makeAll);

/// Numbers of a colour, held in place: no colour has more than 16.
struct ComponentValues {
  std::array<double, 16> values{};
  std::size_t count = 0;

  std::span<const double> all() const { return {values.data(), count}; }
};

/// Colour components written as decimal text separated by blanks, read
/// without a locale; a final zero byte ends the text. Nothing for text that
/// holds anything else or more than 16 numbers.
std::optional<ComponentValues> parseComponentText(std::span<const std::uint8_t> text);

}  // namespace vantel::platform::colorlist
