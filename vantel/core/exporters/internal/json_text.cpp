#include "vantel/core/exporters/internal/json_text.hpp"

#include <algorithm>

#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::ExportText {

std::string jsonString(std::string_view text) {
  // Most names are printable ASCII that needs no escape: quoted as they are,
  // without a trip through the writer for each of a million colours.
  const bool plain = std::all_of(text.begin(), text.end(),
                                 [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '/'; });
  if (plain) return "\"" + std::string(text) + "\"";
  const platform::Data data = platform::JSONEncoder{}.encode(platform::JSONValue(std::string(text)));
  return std::string(data.begin(), data.end());
}

}  // namespace vantel::ExportText
