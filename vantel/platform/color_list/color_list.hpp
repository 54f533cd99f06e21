#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "vantel/platform/color/color.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform {

/// An ordered list of keys, each with a colour, as macOS colour-list files
/// (.clr) hold them, in either of their two archive forms.
class ColorList {
 public:
  /// Opens the file at `path`; nothing when it cannot be read or is not a
  /// colour list. Files store no name: the list takes the one given.
  static std::optional<ColorList> open(std::optional<std::string> name, const std::string& path);
  /// The same from the file's bytes.
  static std::optional<ColorList> fromData(std::optional<std::string> name, const Data& bytes);
  /// As above, holding the keys only up to the `maximumColors`-th that has a
  /// colour; the counts still cover the whole file.
  static std::optional<ColorList> fromData(std::optional<std::string> name, const Data& bytes,
                                           std::size_t maximumColors);
  /// A list of the given keys and colours (a key may have none).
  ColorList(std::optional<std::string> name, std::vector<std::pair<std::string, std::optional<Color>>> entries);

  /// The keys in the list's order, each once.
  const std::vector<std::string>& allKeys() const { return keys_; }
  /// The colour under the key; nothing when the key is absent or has none.
  std::optional<Color> colorWithKey(std::string_view key) const;
  /// The colour under allKeys()[place], without a look-up.
  const std::optional<Color>& colorAt(std::size_t place) const { return colors_[place]; }
  /// The distinct keys in the file, and those of them with a colour, held
  /// or not.
  std::size_t keyCount() const { return keyCount_; }
  std::size_t colorCount() const { return colorCount_; }
  const std::optional<std::string>& name() const { return name_; }

 private:
  explicit ColorList(std::optional<std::string> name) : name_(std::move(name)) {}
  // The place of `key`, added at the end when it is new.
  std::size_t place(const std::string& key);

  std::optional<std::string> name_;
  std::vector<std::string> keys_;
  std::vector<std::optional<Color>> colors_;  // the colour under keys_[i]
  std::size_t keyCount_ = 0;
  std::size_t colorCount_ = 0;

 public:
  /// Places of texts by open addressing in one array: a node per key made
  /// large lists slow to build, look up and free.
  class PlaceTable {
   public:
    /// The place of `key` when `textAt(place)` gave it before; else
    /// `next`, recorded for it. The bool tells whether it was added.
    template <class TextAt>
    std::pair<std::size_t, bool> findOrAdd(std::string_view key, std::size_t next, const TextAt& textAt);
    /// The place of `key` among the texts `textAt` gives; nothing if absent.
    template <class TextAt>
    std::optional<std::size_t> find(std::string_view key, const TextAt& textAt) const;
    void reserve(std::size_t count);

   private:
    // Half of a hash and a place: eight bytes a slot, as no list holds
    // billions of keys.
    struct Slot {
      std::uint32_t hash = 0;
      std::uint32_t place = empty;
    };
    static constexpr std::uint32_t empty = UINT32_MAX;
    static std::uint32_t hashOf(std::string_view key) {
      return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
    }
    void grow(std::size_t slots);

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
  };

 private:
  PlaceTable places_;
};

}  // namespace vantel::platform
