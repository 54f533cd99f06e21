#include "vantel/platform/appkit/color_list.hpp"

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
    const auto [place, added] = colors_.insert_or_assign(key, std::move(color));
    if (added) keys_.push_back(place->first);
  }
}

std::optional<ColorList> ColorList::fromData(std::optional<std::string> name, const Data& bytes) {
  std::optional<colorlist::Entries> entries = colorlist::decodeKeyedArchive(bytes);
  if (!entries) entries = colorlist::decodeTypedStream(bytes);
  if (!entries) return std::nullopt;
  std::vector<std::pair<std::string, std::optional<Color>>> pairs;
  pairs.reserve(entries->keys.size());
  for (std::size_t i = 0; i < entries->keys.size(); ++i)
    pairs.emplace_back(std::move(entries->keys[i]), std::move(entries->colors[i]));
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
