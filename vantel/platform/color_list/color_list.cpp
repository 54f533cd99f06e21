#include "vantel/platform/color_list/color_list.hpp"

#include <algorithm>
#include <bit>
#include <memory>

#include "vantel/platform/color_list/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::platform {

template <class TextAt>
std::optional<std::size_t> ColorList::PlaceTable::find(std::string_view key, const TextAt& textAt) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t hash = hashOf(key);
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
  const std::uint32_t hash = hashOf(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.place == empty) {
      slot = Slot{hash, static_cast<std::uint32_t>(next)};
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
  std::unique_ptr<colorlist::Entries> entries = colorlist::decodeKeyedArchive(bytes, budget, maximumColors == SIZE_MAX);
  if (!entries) entries = colorlist::decodeTypedStream(bytes, budget);
  if (!entries) return std::nullopt;

  // Each distinct key gets its place, with the text it first came as and
  // the colour of its last entry; texts are not copied until they are known
  // to be held. A text that several entries share (the decoders share,
  // never copy) is placed once, by its number, so a long key referred to
  // thousands of times is hashed once.
  constexpr std::uint32_t unplaced = UINT32_MAX;
  const auto& texts = entries->texts();
  const auto& keys = entries->keys();
  const auto& colors = entries->colors();
  std::vector<std::uint32_t> placeOfText(texts.size(), unplaced);
  std::vector<std::uint32_t> firstText, lastColor;
  const std::size_t distinct = std::min(keys.size(), texts.size());
  firstText.reserve(distinct);
  lastColor.reserve(distinct);
  PlaceTable places;
  places.reserve(distinct);
  const auto keyOfPlace = [&](std::size_t at) { return texts[firstText[at]]; };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::uint32_t& at = placeOfText[keys[i]];
    if (at == unplaced) {
      const auto [place, added] = places.findOrAdd(texts[keys[i]], firstText.size(), keyOfPlace);
      if (added) {
        firstText.push_back(keys[i]);
        lastColor.push_back(colors[i]);
      }
      at = static_cast<std::uint32_t>(place);
    }
    lastColor[at] = colors[i];
  }

  ColorList list(std::move(name));
  list.keyCount_ = firstText.size();
  // The list holds keys up to the last colour it keeps.
  std::size_t held = 0;
  for (std::size_t at = 0; at < firstText.size(); ++at) {
    if (lastColor[at] == colorlist::Entries::noColor) continue;
    if (list.colorCount_++ < maximumColors) held = at + 1;
  }
  if (list.colorCount_ <= maximumColors) held = firstText.size();

  // The list copies each key it holds and makes its colour, with the
  // colour's names. Holding them all, it keeps the places found above.
  list.keys_.reserve(held);
  list.colors_.resize(held);
  for (std::size_t at = 0; at < held; ++at) {
    const std::string_view key = texts[firstText[at]];
    std::size_t size = key.size();
    if (lastColor[at] != colorlist::Entries::noColor) {
      Color& color = list.colors_[at].emplace(entries->color(lastColor[at]));
      if (color.catalogName()) size += color.catalogName()->first.size() + color.catalogName()->second.size();
    }
    if (!budget.take(size)) return std::nullopt;
    list.keys_.emplace_back(key);
  }
  if (held == firstText.size()) {
    list.places_ = std::move(places);
  } else {
    list.places_.reserve(held);
    const auto keyAt = [&list](std::size_t i) -> std::string_view { return list.keys_[i]; };
    for (std::size_t at = 0; at < held; ++at) list.places_.findOrAdd(list.keys_[at], at, keyAt);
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
