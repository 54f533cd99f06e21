#include "vantel/core/model/palette_coding.hpp"

namespace vantel {
namespace {

using platform::DecodingError;
using platform::JSONNode;
using platform::JSONValue;

platform::UUID decodeUUID(const JSONNode& node) {
  const auto uuid = platform::UUID::fromString(node.string());
  if (!uuid) throw DecodingError(DecodingError::Kind::dataCorrupted, node.codingPath(), "not a UUID text");
  return *uuid;
}

}  // namespace

JSONValue encodeJSON(const PaletteColor& color) {
  JSONValue::Object object;
  object.reserve(5);
  object.emplace_back("id", color.id.uuidString());
  if (color.name) object.emplace_back("name", *color.name);
  object.emplace_back("hex", color.hex);
  object.emplace_back("opacity", color.opacity);
  object.emplace_back("colorSpace", std::string(color.colorSpace.rawValue()));
  return object;
}

JSONValue encodeJSON(const Palette& palette) {
  JSONValue::Array colors;
  colors.reserve(palette.colors.size());
  for (const PaletteColor& color : palette.colors) colors.push_back(encodeJSON(color));
  return JSONValue::Object{
      {"id", palette.id.uuidString()},        {"name", palette.name},
      {"colors", std::move(colors)},          {"createdDate", palette.createdDate},
      {"modifiedDate", palette.modifiedDate}, {"isFavorite", palette.isFavorite},
  };
}

PaletteColor decodePaletteColor(const JSONNode& node) {
  const JSONNode id = node.member("id");
  const JSONNode hex = node.member("hex");
  const JSONNode opacity = node.member("opacity");
  const JSONNode space = node.member("colorSpace");
  const auto colorSpace = PaletteColorSpace::fromRawValue(space.string());
  if (!colorSpace)
    throw DecodingError(DecodingError::Kind::dataCorrupted, space.codingPath(),
                        "\"" + std::string(space.string()) + "\" is not a colour space");
  std::optional<std::string> name;
  if (const auto value = node.memberIfPresent("name")) name = std::string(value->string());

  PaletteColor color(decodeUUID(id), std::move(name), "", 1.0, *colorSpace);
  color.hex = std::string(hex.string());  // as found, not normalised
  color.opacity = opacity.number();       // as found, not clamped
  return color;
}

Palette decodePalette(const JSONNode& node) {
  const JSONNode id = node.member("id");
  const JSONNode name = node.member("name");
  const JSONNode colorsNode = node.member("colors");
  const JSONNode created = node.member("createdDate");
  const JSONNode modified = node.member("modifiedDate");
  const JSONNode favorite = node.member("isFavorite");

  std::vector<PaletteColor> colors;
  colors.reserve(colorsNode.count());
  colorsNode.forEachElement([&](const JSONNode& element) { colors.push_back(decodePaletteColor(element)); });
  return Palette(decodeUUID(id), std::string(name.string()), std::move(colors), created.date(), modified.date(),
                 favorite.boolean());
}

}  // namespace vantel
