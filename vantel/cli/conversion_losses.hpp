#pragma once

#include <optional>
#include <string>

#include "vantel/core/documents/palette_export.hpp"
#include "vantel/core/importers/import_result.hpp"

// What a written file cannot hold of the palette it is written from, said on
// stderr by `convert` and `merge`: a lossy write is never silent.
namespace vantel::cli {

/// The groups a read palette's colours stood in, which writing flattens
/// (summed over the inputs of a merge).
struct Groups {
  std::int64_t count = 0;
  std::int64_t colors = 0;
};

/// None when one group held every colour: only its name is lost.
Groups groupsOf(const ImportResult& result);

/// The losses of writing `palette` in `format`, as "opacity of 3 colors
/// (written opaque), ..."; nothing when the format keeps all of it.
std::optional<std::string> lossesOf(const Palette& palette, OutputFormat format, Groups groups);

}  // namespace vantel::cli
