#pragma once
// Internal to the exporters: not installed.

#include <span>
#include <string>
#include <string_view>

namespace vantel::ExportText {

/// The text on one line (see `singleLine`) for a comment that a toolchain
/// may end early or copy elsewhere: a space goes between the two characters
/// of every pair in `pairs` wherever they meet ("*/" gives "* /", "---"
/// gives "- - -" for the pair "--").
std::string commentText(std::string_view text, std::span<const std::string_view> pairs);

}  // namespace vantel::ExportText
