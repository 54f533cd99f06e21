#pragma once
// Internal to the colour-list service: not installed.

#include <optional>
#include <string>
#include <vector>

#include "vantel/platform/appkit/color.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform::colorlist {

/// What a colour-list archive holds: keys in file order, each with its
/// colour or nothing.
struct Entries {
  std::vector<std::string> keys;
  std::vector<std::optional<Color>> colors;
};

/// The old archiver's form (`streamtyped`); nothing when the bytes are not
/// one, or are damaged.
std::optional<Entries> decodeTypedStream(const Data& bytes);

/// The keyed archiver's form in a binary property list; nothing when the
/// bytes are not one, or are damaged.
std::optional<Entries> decodeKeyedArchive(const Data& bytes);

/// Colour components written as decimal text separated by blanks, read
/// without a locale; a final zero byte ends the text. Nothing for text that
/// holds anything else.
std::optional<std::vector<double>> parseComponentText(std::span<const std::uint8_t> text);

}  // namespace vantel::platform::colorlist
