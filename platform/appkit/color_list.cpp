#include "vantel/platform/appkit/color_list.hpp"

#include "vantel/platform/appkit/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::platform {

ColorList::ColorList(std::optional<std::string> name, std::vector<std::pair<std::string, std::optional<Color>>> entries)
    : name_(std::move(name)) {
  keys_.reserve(entries.size());
  colors_.reserve(entries.size());
  places_.reserve(entries.size());
  // A key set twice keeps its first place and its last colour, as setting a
  // colour for a key that is present does.
  for (auto& [key, color] : entries) colors_[place(key)] = std::move(color);
}

std::size_t ColorList::place(const std::string& key) {
  const auto [found, added] = places_.try_emplace(key, keys_.size());
  if (added) {
    keys_.push_back(key);
    colors_.emplace_back();
  }
  return found->second;
}

std::optional<ColorList> ColorList::fromData(std::optional<std::string> name, const Data& bytes) {
  colorlist::TextBudget budget;
  std::optional<colorlist::Entries> entries = colorlist::decodeKeyedArchive(bytes, budget);
  if (!entries) entries = colorlist::decodeTypedStream(bytes, budget);
  if (!entries) return std::nullopt;

  ColorList list(std::move(name));
  const std::size_t count = entries->keys.size();
  list.keys_.reserve(count);
  list.colors_.reserve(count);
  list.places_.reserve(count);
  // Each entry's key gets its place, and the place the index of its last
  // entry. A key object that several entries share (the decoders share,
  // never copy) is found by the object after its first entry, so a long
  // key referred to thousands of times is hashed once; one that a single
  // entry holds needs no such look-up.
  std::vector<std::size_t> lastEntry;
  lastEntry.reserve(count);
  std::unordered_map<const std::string*, std::size_t> placeOfObject;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& key = entries->keys[i];
    const bool shared = key.use_count() > 1;
    std::size_t at;
    if (const auto known = shared ? placeOfObject.find(key.get()) : placeOfObject.end(); known != placeOfObject.end()) {
      at = known->second;
    } else {
      const std::size_t before = list.keys_.size();
      at = list.place(*key);
      if (list.keys_.size() > before) lastEntry.push_back(i);
      if (shared) placeOfObject.emplace(key.get(), at);
    }
    lastEntry[at] = i;
  }

  // The list copies each key and its colour, with the colour's names.
  for (std::size_t at = 0; at < list.keys_.size(); ++at) {
    const auto& color = entries->colors[lastEntry[at]];
    std::size_t size = list.keys_[at].size();
    if (color && color->catalogName()) size += color->catalogName()->first.size() + color->catalogName()->second.size();
    if (!budget.take(size)) return std::nullopt;
    if (color) list.colors_[at] = *color;
  }
  return list;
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
  const auto found = places_.find(key);
  if (found == places_.end()) return std::nullopt;
  return colors_[found->second];
}

}  // namespace vantel::platform
