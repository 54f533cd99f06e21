#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "vantel/core/documents/palette_file.hpp"
#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/json_reader.hpp"

namespace vantel::test {

/// A document decoded from the whole tree or from what its shape reads:
/// the record, or the error's kind, path and text.
struct DocumentOutcome {
  std::optional<PaletteFile> file;
  std::string error;
  std::size_t count = 0;

  bool operator==(const DocumentOutcome&) const = default;
};

inline DocumentOutcome decodeDocument(const platform::Data& data, bool shaped, std::size_t maximumColors) {
  DocumentOutcome outcome;
  try {
    platform::JSONDecoder decoder;
    const platform::JSONNode& root = shaped ? decoder.parse(data, PaletteFile::readShape()) : decoder.parse(data);
    outcome.file = PaletteFile::decode(root, maximumColors);
    outcome.count = root.member("colors").count();
  } catch (const platform::DecodingError& error) {
    outcome.error =
        std::string(platform::describe(error.kind)) + " at '" + error.codingPath + "': " + error.debugDescription;
  }
  return outcome;
}

/// Nothing when reading by the shape gives what the whole tree gives, at
/// every colour limit; otherwise both outcomes, told.
inline std::string shapedReadDiffers(const platform::Data& data) {
  for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, SIZE_MAX}) {
    const DocumentOutcome whole = decodeDocument(data, false, limit), shaped = decodeDocument(data, true, limit);
    if (whole == shaped) continue;
    const auto tell = [](const DocumentOutcome& o) {
      return o.file ? "read, " + std::to_string(o.file->colors.size()) + " of " + std::to_string(o.count) + " colours"
                    : "refused: " + o.error;
    };
    return "whole tree " + tell(whole) + "; by its shape " + tell(shaped);
  }
  return {};
}

}  // namespace vantel::test
