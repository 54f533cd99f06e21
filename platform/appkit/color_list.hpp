#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantel/platform/appkit/color.hpp"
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
  /// A list of the given keys and colours (a key may have none).
  ColorList(std::optional<std::string> name, std::vector<std::pair<std::string, std::optional<Color>>> entries);

  /// The keys in the list's order, each once.
  const std::vector<std::string>& allKeys() const { return keys_; }
  /// The colour under the key; nothing when the key is absent or has none.
  std::optional<Color> colorWithKey(std::string_view key) const;
  const std::optional<std::string>& name() const { return name_; }

 private:
  explicit ColorList(std::optional<std::string> name) : name_(std::move(name)) {}
  // The place of `key`, added at the end when it is new.
  std::size_t place(const std::string& key);

  // Looks texts up by view, without making a string of each.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  std::optional<std::string> name_;
  std::vector<std::string> keys_;
  std::vector<std::optional<Color>> colors_;  // the colour under keys_[i]
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> places_;
};

}  // namespace vantel::platform
