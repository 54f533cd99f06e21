#include <gtest/gtest.h>

#include "vantel/core/model/palette_coding.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using platform::DecodingError;

namespace {

PaletteColor decodeColor(std::string_view json) {
  platform::JSONDecoder decoder;
  return decodePaletteColor(decoder.parse(test::bytes(json)));
}

constexpr std::string_view colorId = "\"id\": \"0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11\"";

TEST(PaletteCoding, PaletteRoundTripsWithIdsAndFavourite) {
  Palette palette("Brand/Web", {PaletteColor("Coral", "#FF5733", 0.5, PaletteColorSpace::displayP3),
                                PaletteColor(std::nullopt, "#000000")});
  palette.isFavorite = true;
  palette.createdDate = std::chrono::floor<std::chrono::seconds>(palette.createdDate);
  palette.modifiedDate = std::chrono::floor<std::chrono::seconds>(palette.modifiedDate);
  const platform::Data text = platform::JSONEncoder{true, true}.encode(encodeJSON(palette));
  const std::string written = test::text(text);
  EXPECT_NE(written.find("\"isFavorite\" : true"), std::string::npos) << written;
  EXPECT_EQ(written.find("\"name\" : null"), std::string::npos);  // an unnamed colour has no "name"

  platform::JSONDecoder decoder;
  EXPECT_EQ(decodePalette(decoder.parse(text)), palette);
}

TEST(PaletteCoding, ColourValuesAreStoredAsFound) {
  const PaletteColor color =
      decodeColor(std::string("{") + std::string(colorId) +
                  ", \"hex\": \"abc\", \"opacity\": 2, \"colorSpace\": \"genericRGB\", \"name\": null}");
  EXPECT_EQ(color.hex, "abc");
  EXPECT_EQ(color.opacity, 2);
  EXPECT_EQ(color.colorSpace, PaletteColorSpace::genericRGB);
  EXPECT_FALSE(color.name);
  EXPECT_EQ(color.id.uuidString(), "0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11");
}

TEST(PaletteCoding, ColourFailures) {
  const std::string id(colorId);
  const struct {
    std::string json;
    DecodingError::Kind kind;
    std::string path;
  } cases[] = {
      {"{" + id + ", \"hex\": \"#000000\", \"opacity\": 1, \"colorSpace\": \"cmyk\"}",
       DecodingError::Kind::dataCorrupted, "colorSpace"},
      {"{" + id + ", \"hex\": \"#000000\", \"colorSpace\": \"srgb\"}", DecodingError::Kind::keyNotFound, ""},
      {"{" + id + ", \"hex\": null, \"opacity\": 1, \"colorSpace\": \"srgb\"}", DecodingError::Kind::valueNotFound,
       "hex"},
      {"{" + id + ", \"hex\": 1, \"opacity\": 1, \"colorSpace\": \"srgb\"}", DecodingError::Kind::typeMismatch, "hex"},
      {"{\"id\": \"nope\", \"hex\": \"#000000\", \"opacity\": 1, \"colorSpace\": \"srgb\"}",
       DecodingError::Kind::dataCorrupted, "id"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW_WITH(decodeColor(c.json), DecodingError, [&](const DecodingError& error) {
      EXPECT_EQ(error.kind, c.kind) << c.json << ": " << error.what();
      EXPECT_EQ(error.codingPath, c.path) << c.json;
    });
  }
}

TEST(PaletteCoding, PaletteNeedsEveryKey) {
  platform::JSONDecoder decoder;
  const auto& root = decoder.parse(test::bytes(
      R"({"id": "0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11", "name": "x", "colors": [], "createdDate": "2025-03-14T09:26:53Z",
          "modifiedDate": "2025-03-14T09:26:53Z"})"));
  EXPECT_THROW(decodePalette(root), DecodingError);
}

}  // namespace
