#include "vantel/platform/color_list/internal/color_list_entries.hpp"

#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::colorlist {

std::uint32_t Entries::addText(std::string_view bytes) {
  if (unicode::isASCII(bytes) || unicode::isValidUTF8(bytes)) {
    texts_.push_back(bytes);
    return static_cast<std::uint32_t>(texts_.size() - 1);
  }
  return addText(unicode::repairedUTF8(bytes));
}

std::uint32_t Entries::addText(std::string decoded) {
  texts_.push_back(changedTexts_.emplace_back(std::move(decoded)));
  return static_cast<std::uint32_t>(texts_.size() - 1);
}

void Entries::reserve(std::size_t texts, std::size_t entries) {
  texts_.reserve(texts);
  keys_.reserve(entries);
  colors_.reserve(entries);
}

}  // namespace vantel::platform::colorlist
