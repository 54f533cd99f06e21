#include "vantel/platform/appkit/color_list.hpp"

#include <string_view>
#include <unordered_map>

#include "vantel/platform/appkit/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::platform {

ColorList::ColorList(std::optional<std::string> name, std::vector<std::pair<std::string, std::optional<Color>>> entries)
    : name_(std::move(name)) {
  keys_.reserve(entries.size());
  colors_.reserve(entries.size());
  // A key set twice keeps its first place and its last colour, as setting a
  // colour for a key that is present does.
  for (auto& [key, color] : entries) {
    const auto [place, added] = colors_.insert_or_assign(std::move(key), std::move(color));
    if (added) keys_.push_back(place->first);
  }
}

std::optional<ColorList> ColorList::fromData(std::optional<std::string> name, const Data& bytes) {
  colorlist::TextBudget budget;
  std::optional<colorlist::Entries> entries = colorlist::decodeKeyedArchive(bytes, budget);
  if (!entries) entries = colorlist::decodeTypedStream(bytes, budget);
  if (!entries) return std::nullopt;

  // One slot per distinct key text, at its first place, with the colour of
  // its last entry. Entries that share a key object are matched by the
  // object, so a long key referred to thousands of times is hashed once.
  struct Slot {
    const std::string* key;
    std::size_t last;
  };
  std::vector<Slot> slots;
  std::unordered_map<const std::string*, std::size_t> slotOfObject;
  std::unordered_map<std::string_view, std::size_t> slotOfText;
  for (std::size_t i = 0; i < entries->keys.size(); ++i) {
    const std::string* key = entries->keys[i].get();
    auto [object, isNewObject] = slotOfObject.try_emplace(key, slots.size());
    if (isNewObject) {
      const auto [text, isNewText] = slotOfText.try_emplace(*key, slots.size());
      if (isNewText) slots.push_back({key, i});
      object->second = text->second;
    }
    slots[object->second].last = i;
  }

  // The list copies each key and the names of its colour.
  std::vector<std::pair<std::string, std::optional<Color>>> pairs;
  pairs.reserve(slots.size());
  for (const Slot& slot : slots) {
    const auto& color = entries->colors[slot.last];
    std::size_t size = slot.key->size();
    if (color && color->catalogName()) size += color->catalogName()->first.size() + color->catalogName()->second.size();
    if (!budget.take(size)) return std::nullopt;
    pairs.emplace_back(*slot.key, color ? std::optional<Color>(*color) : std::nullopt);
  }
  return ColorList(std::move(name), std::move(pairs));
}

std::optional<ColorList> ColorList::open(std::optional<std::string> name, const std::string& path) {
  Data bytes;
  try {
    bytes = readFile(URL::fileURL(path));
  } catch (const CocoaError&) {
    return std::nullopt;
  }
  return fromData(std::move(name), bytes);
}

std::optional<Color> ColorList::colorWithKey(std::string_view key) const {
  const auto found = colors_.find(std::string(key));
  if (found == colors_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vantel::platform
