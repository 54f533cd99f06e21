#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/date.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel {

/// The document record between a palette and its JSON text. It keeps the
/// name, the dates and the colours, but no ids and no favourite mark.
struct PaletteFile {
  /// One colour as the document holds it; the colour space is free text so
  /// that any string can be read.
  struct PaletteColorFileEntry {
    std::optional<std::string> name;
    std::string hex;
    double opacity = 1.0;
    std::string colorSpace;

    PaletteColorFileEntry(std::optional<std::string> name, std::string hex, double opacity, std::string colorSpace)
        : name(std::move(name)), hex(std::move(hex)), opacity(opacity), colorSpace(std::move(colorSpace)) {}

    bool operator==(const PaletteColorFileEntry&) const = default;
  };

  std::string name;
  std::int64_t version = Palette::fileVersion;
  std::vector<PaletteColorFileEntry> colors;
  std::optional<platform::Date> createdDate;
  std::optional<platform::Date> modifiedDate;

  PaletteFile(std::string name, std::int64_t version, std::vector<PaletteColorFileEntry> colors,
              std::optional<platform::Date> createdDate, std::optional<platform::Date> modifiedDate);
  /// The document record of a palette, at version 1.
  explicit PaletteFile(const Palette& palette);

  /// What `decode` reads of a document, for `JSONDecoder::parse`: a
  /// document parsed with it decodes as it would in full.
  static const platform::JSONReadShape& readShape();

  /// Reads the document object. Throws `DecodingError` as a whole.
  static PaletteFile decode(const platform::JSONNode& node);
  /// As above, keeping only the first `maximumColors` colours; the others
  /// are checked all the same.
  static PaletteFile decode(const platform::JSONNode& node, std::size_t maximumColors);
  /// What `decode(node, maximumColors).toPalette()` gives, made straight
  /// from the document without the record's copy of every colour between.
  static Palette decodePalette(const platform::JSONNode& node, std::size_t maximumColors);
  /// The document object with the keys "colors", "createdDate",
  /// "modifiedDate" (each date only when present), "name" and "version".
  platform::JSONValue encode() const;

  /// A palette with fresh ids, normalised colours (unknown colour spaces
  /// become sRGB) and absent dates set to now. Cannot fail.
  Palette toPalette() const&;
  /// The same, taking the texts instead of copying them.
  Palette toPalette() &&;

  bool operator==(const PaletteFile&) const = default;
};

using PaletteColorFileEntry = PaletteFile::PaletteColorFileEntry;

}  // namespace vantel
