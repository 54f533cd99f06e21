#pragma once
// Internal to the exporters: not installed.

#include <string>
#include <string_view>

namespace vantel::ExportText {

/// The text as a JSON string, exactly as the platform writer writes it
/// (ill-formed UTF-8 repaired).
std::string jsonString(std::string_view text);

}  // namespace vantel::ExportText
