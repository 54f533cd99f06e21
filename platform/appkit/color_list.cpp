#include "vantel/platform/appkit/color_list.hpp"

#include <algorithm>
#include <bit>
#include <tuple>
#include <unordered_map>

#include "vantel/platform/appkit/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::platform {

template <class TextAt>
std::optional<std::size_t> ColorList::PlaceTable::find(std::string_view key, const TextAt& textAt) const {
  if (slots_.empty()) return std::nullopt;
  const std::size_t hash = std::hash<std::string_view>{}(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.place == empty) return std::nullopt;
    if (slot.hash == hash && textAt(slot.place) == key) return slot.place;
  }
}

template <class TextAt>
std::pair<std::size_t, bool> ColorList::PlaceTable::findOrAdd(std::string_view key, std::size_t next,
                                                              const TextAt& textAt) {
  // At most half full, so that probes stay short.
  if (2 * (used_ + 1) > slots_.size()) grow(std::max<std::size_t>(16, 2 * slots_.size()));
  const std::size_t hash = std::hash<std::string_view>{}(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.place == empty) {
      slot = Slot{hash, next};
      ++used_;
      return {next, true};
    }
    if (slot.hash == hash && textAt(slot.place) == key) return {slot.place, false};
  }
}

void ColorList::PlaceTable::reserve(std::size_t count) {
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * count));
  if (slots > slots_.size()) grow(slots);
}

void ColorList::PlaceTable::grow(std::size_t slots) {
  std::vector<Slot> old(slots, Slot{});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.place == empty) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].place != empty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

ColorList::ColorList(std::optional<std::string> name, std::vector<std::pair<std::string, std::optional<Color>>> entries)
    : name_(std::move(name)) {
  keys_.reserve(entries.size());
  colors_.reserve(entries.size());
  places_.reserve(entries.size());
  // A key set twice keeps its first place and its last colour, as setting a
  // colour for a key that is present does.
  for (auto& [key, color] : entries) colors_[place(key)] = std::move(color);
  keyCount_ = keys_.size();
  for (const auto& color : colors_) colorCount_ += color.has_value();
}

std::size_t ColorList::place(const std::string& key) {
  const auto [at, added] =
      places_.findOrAdd(key, keys_.size(), [this](std::size_t i) -> std::string_view { return keys_[i]; });
  if (added) {
    keys_.push_back(key);
    colors_.emplace_back();
  }
  return at;
}

std::optional<ColorList> ColorList::fromData(std::optional<std::string> name, const Data& bytes) {
  return fromData(std::move(name), bytes, SIZE_MAX);
}

std::optional<ColorList> ColorList::fromData(std::optional<std::string> name, const Data& bytes,
                                             std::size_t maximumColors) {
  colorlist::TextBudget budget;
  std::optional<colorlist::Entries> entries = colorlist::decodeKeyedArchive(bytes, budget);
  if (!entries) entries = colorlist::decodeTypedStream(bytes, budget);
  if (!entries) return std::nullopt;

  const std::size_t count = entries->keys.size();
  // Each entry's key gets its place, and the place the index of its first
  // and last entries; the keys are not copied until they are known to be
  // held. A key object that several entries share (the decoders share,
  // never copy) is found by the object after its first entry, so a long
  // key referred to thousands of times is hashed once; one that a single
  // entry holds needs no such look-up.
  std::vector<std::size_t> firstEntry, lastEntry;
  firstEntry.reserve(count);
  lastEntry.reserve(count);
  PlaceTable places;
  places.reserve(count);
  const auto keyOfPlace = [&](std::size_t at) -> std::string_view { return *entries->keys[firstEntry[at]]; };
  std::unordered_map<const std::string*, std::size_t> placeOfObject;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& key = entries->keys[i];
    const bool shared = key.use_count() > 1;
    std::size_t at;
    if (const auto known = shared ? placeOfObject.find(key.get()) : placeOfObject.end(); known != placeOfObject.end()) {
      at = known->second;
    } else {
      bool added;
      std::tie(at, added) = places.findOrAdd(*key, firstEntry.size(), keyOfPlace);
      if (added) {
        firstEntry.push_back(i);
        lastEntry.push_back(i);
      }
      if (shared) placeOfObject.emplace(key.get(), at);
    }
    lastEntry[at] = i;
  }

  ColorList list(std::move(name));
  list.keyCount_ = firstEntry.size();
  // The list holds keys up to the last colour it keeps.
  std::size_t held = 0;
  for (std::size_t at = 0; at < firstEntry.size(); ++at) {
    if (!entries->colors[lastEntry[at]]) continue;
    if (list.colorCount_++ < maximumColors) held = at + 1;
  }
  if (list.colorCount_ <= maximumColors) held = firstEntry.size();

  // The list copies each key it holds and its colour, with the colour's
  // names.
  list.keys_.reserve(held);
  list.colors_.reserve(held);
  list.places_.reserve(held);
  for (std::size_t at = 0; at < held; ++at) {
    const std::string& key = *entries->keys[firstEntry[at]];
    const auto& color = entries->colors[lastEntry[at]];
    std::size_t size = key.size();
    if (color && color->catalogName()) size += color->catalogName()->first.size() + color->catalogName()->second.size();
    if (!budget.take(size)) return std::nullopt;
    list.place(key);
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
  const auto found = places_.find(key, [this](std::size_t i) -> std::string_view { return keys_[i]; });
  if (!found) return std::nullopt;
  return colors_[*found];
}

}  // namespace vantel::platform
