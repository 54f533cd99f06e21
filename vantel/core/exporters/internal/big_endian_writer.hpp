#pragma once
// Internal to the palette-file writers: not installed.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaletteWriters {

/// Appends big-endian integers, floats and UTF-16 names to a buffer.
class BigEndianWriter {
 public:
  void u16(std::uint16_t value) {
    data_.push_back(static_cast<std::uint8_t>(value >> 8));
    data_.push_back(static_cast<std::uint8_t>(value));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value >> 16));
    u16(static_cast<std::uint16_t>(value));
  }
  void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
  void ascii(std::string_view text) { data_.insert(data_.end(), text.begin(), text.end()); }
  void units(std::u16string_view units) {
    for (const char16_t unit : units) u16(unit);
  }

  /// Overwrites four bytes at `offset` (a length known only afterwards).
  void patchU32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      data_[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  }

  std::size_t size() const { return data_.size(); }
  platform::Data take() { return std::move(data_); }

 private:
  platform::Data data_;
};

/// A name as UTF-16 units for a binary format: zero units left out (they
/// would end the name early) and at most `maximumUnits`, never cut between
/// the two halves of a pair.
inline std::u16string nameUnits(std::string_view name, std::size_t maximumUnits) {
  std::u16string units = platform::unicode::toUTF16(name);
  std::erase(units, u'\0');
  if (units.size() > maximumUnits) {
    std::size_t end = maximumUnits;
    if (end > 0 && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) --end;
    units.resize(end);
  }
  return units;
}

}  // namespace vantel::PaletteWriters
