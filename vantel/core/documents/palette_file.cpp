#include "vantel/core/documents/palette_file.hpp"

#include <algorithm>
#include <cstdint>

namespace vantel {

using platform::JSONNode;
using platform::JSONValue;

PaletteFile::PaletteFile(std::string name_, std::int64_t version_, std::vector<PaletteColorFileEntry> colors_,
                         std::optional<platform::Date> createdDate_, std::optional<platform::Date> modifiedDate_)
    : name(std::move(name_)),
      version(version_),
      colors(std::move(colors_)),
      createdDate(createdDate_),
      modifiedDate(modifiedDate_) {}

PaletteFile::PaletteFile(const Palette& palette)
    : name(palette.name),
      version(Palette::fileVersion),
      createdDate(palette.createdDate),
      modifiedDate(palette.modifiedDate) {
  colors.reserve(palette.colors.size());
  for (const PaletteColor& color : palette.colors)
    colors.emplace_back(color.name, color.hex, color.opacity, std::string(color.colorSpace.rawValue()));
}

const platform::JSONReadShape& PaletteFile::readShape() {
  static const platform::JSONReadShape shape{
      .keys = {"colors", "createdDate", "modifiedDate", "name", "version"},
      .arrayKey = "colors",
      .elementKeys = {"colorSpace", "hex", "name", "opacity"},
  };
  return shape;
}

PaletteFile PaletteFile::decode(const JSONNode& node) { return decode(node, SIZE_MAX); }

namespace {

// Visits each colour of the document in turn, its texts and opacity read,
// while fewer than `maximumColors` were kept (`keep(name, hex, opacity,
// space)`); the others are checked all the same, copying nothing.
template <typename Keep>
void decodeColors(const JSONNode& colorsNode, std::size_t maximumColors, Keep&& keep) {
  std::size_t kept = 0;
  colorsNode.forEachElement([&](const JSONNode& element) {
    const JSONNode space = element.member("colorSpace");
    const JSONNode hex = element.member("hex");
    const JSONNode opacity = element.member("opacity");
    const auto name = element.memberIfPresent("name");
    if (kept < maximumColors) {
      std::optional<std::string> colorName;
      if (name) colorName = std::string(name->string());
      keep(std::move(colorName), hex.string(), opacity.number(), space.string());
      ++kept;
    } else {
      // Fails where a kept colour would.
      if (name) (void)name->string();
      (void)space.string();
      (void)opacity.number();
      (void)hex.string();
    }
  });
}

struct DocumentFields {
  std::optional<platform::Date> created, modified;
  std::string name;
  std::int64_t version;
};

// What follows the colours, read after them as the document's errors are
// reported in that order.
DocumentFields decodeFields(const JSONNode& node) {
  DocumentFields fields;
  if (const auto value = node.memberIfPresent("createdDate")) fields.created = value->date();
  if (const auto value = node.memberIfPresent("modifiedDate")) fields.modified = value->date();
  const JSONNode nameNode = node.member("name");
  const JSONNode versionNode = node.member("version");
  fields.name = std::string(nameNode.string());
  fields.version = versionNode.int64();
  return fields;
}

PaletteColorSpace spaceOf(std::string_view rawValue) {
  return PaletteColorSpace::fromRawValue(rawValue).value_or(PaletteColorSpace::srgb);
}

}  // namespace

PaletteFile PaletteFile::decode(const JSONNode& node, std::size_t maximumColors) {
  const JSONNode colorsNode = node.member("colors");
  std::vector<PaletteColorFileEntry> entries;
  entries.reserve(std::min(colorsNode.count(), maximumColors));
  decodeColors(colorsNode, maximumColors,
               [&](std::optional<std::string> name, std::string_view hex, double opacity, std::string_view space) {
                 entries.emplace_back(std::move(name), std::string(hex), opacity, std::string(space));
               });
  DocumentFields fields = decodeFields(node);
  return PaletteFile(std::move(fields.name), fields.version, std::move(entries), fields.created, fields.modified);
}

Palette PaletteFile::decodePalette(const JSONNode& node, std::size_t maximumColors) {
  const JSONNode colorsNode = node.member("colors");
  std::vector<PaletteColor> colors;
  colors.reserve(std::min(colorsNode.count(), maximumColors));
  decodeColors(colorsNode, maximumColors,
               [&](std::optional<std::string> name, std::string_view hex, double opacity, std::string_view space) {
                 colors.emplace_back(platform::UUID::random(), std::move(name), hex, opacity, spaceOf(space));
               });
  DocumentFields fields = decodeFields(node);
  const platform::Date created = fields.created ? *fields.created : platform::now();
  const platform::Date modified = fields.modified ? *fields.modified : platform::now();
  return Palette(platform::UUID::random(), std::move(fields.name), std::move(colors), created, modified, false);
}

JSONValue PaletteFile::encode() const {
  JSONValue::Array entries;
  entries.reserve(colors.size());
  for (const PaletteColorFileEntry& entry : colors) {
    JSONValue::Object object;
    object.reserve(4);
    object.emplace_back("colorSpace", entry.colorSpace);
    object.emplace_back("hex", entry.hex);
    if (entry.name) object.emplace_back("name", *entry.name);
    object.emplace_back("opacity", entry.opacity);
    entries.emplace_back(std::move(object));
  }
  JSONValue::Object object;
  object.reserve(5);
  object.emplace_back("colors", std::move(entries));
  if (createdDate) object.emplace_back("createdDate", *createdDate);
  if (modifiedDate) object.emplace_back("modifiedDate", *modifiedDate);
  object.emplace_back("name", name);
  object.emplace_back("version", version);
  return object;
}

Palette PaletteFile::toPalette() const& { return PaletteFile(*this).toPalette(); }

Palette PaletteFile::toPalette() && {
  std::vector<PaletteColor> paletteColors;
  paletteColors.reserve(colors.size());
  for (PaletteColorFileEntry& entry : colors) {
    paletteColors.emplace_back(platform::UUID::random(), std::move(entry.name), std::move(entry.hex), entry.opacity,
                               spaceOf(entry.colorSpace));
  }
  colors = {};
  const platform::Date created = createdDate ? *createdDate : platform::now();
  const platform::Date modified = modifiedDate ? *modifiedDate : platform::now();
  return Palette(platform::UUID::random(), std::move(name), std::move(paletteColors), created, modified, false);
}

}  // namespace vantel
