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

PaletteFile PaletteFile::decode(const JSONNode& node, std::size_t maximumColors) {
  const JSONNode colorsNode = node.member("colors");
  std::vector<PaletteColorFileEntry> entries;
  entries.reserve(std::min(colorsNode.count(), maximumColors));
  colorsNode.forEachElement([&](const JSONNode& element) {
    const JSONNode space = element.member("colorSpace");
    const JSONNode hex = element.member("hex");
    const JSONNode opacity = element.member("opacity");
    const auto name = element.memberIfPresent("name");
    if (entries.size() < maximumColors) {
      std::optional<std::string> colorName;
      if (name) colorName = std::string(name->string());
      entries.emplace_back(std::move(colorName), std::string(hex.string()), opacity.number(),
                           std::string(space.string()));
    } else {
      // Copies nothing, but fails where a kept colour would.
      if (name) (void)name->string();
      (void)space.string();
      (void)opacity.number();
      (void)hex.string();
    }
  });

  std::optional<platform::Date> created;
  if (const auto value = node.memberIfPresent("createdDate")) created = value->date();
  std::optional<platform::Date> modified;
  if (const auto value = node.memberIfPresent("modifiedDate")) modified = value->date();
  const JSONNode nameNode = node.member("name");
  const JSONNode versionNode = node.member("version");
  return PaletteFile(std::string(nameNode.string()), versionNode.int64(), std::move(entries), created, modified);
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
    const PaletteColorSpace space = PaletteColorSpace::fromRawValue(entry.colorSpace).value_or(PaletteColorSpace::srgb);
    paletteColors.emplace_back(platform::UUID::random(), std::move(entry.name), std::move(entry.hex), entry.opacity,
                               space);
  }
  colors = {};
  const platform::Date created = createdDate ? *createdDate : platform::now();
  const platform::Date modified = modifiedDate ? *modifiedDate : platform::now();
  return Palette(platform::UUID::random(), std::move(name), std::move(paletteColors), created, modified, false);
}

}  // namespace vantel
