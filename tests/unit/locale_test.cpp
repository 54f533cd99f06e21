#include <clocale>
#include <gtest/gtest.h>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/model/palette_color.hpp"
#include "tests/support/locale_fixture.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;

namespace {

using test::DecimalCommaLocale;

TEST_F(DecimalCommaLocale, NumbersInTextsIgnoreTheLocale) {
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(PaletteColor(std::nullopt, "#FF5733", 0.25).fingerprint(), "#ff5733|0.250");
  const Palette palette("L", {PaletteColor(std::nullopt, "#FF5733", 0.85)});
  const std::string text = test::text(PaletteFileService::encode(palette));
  EXPECT_NE(text.find("\"opacity\" : 0.85"), std::string::npos) << text;
  EXPECT_EQ(PaletteFileService::decode(test::bytes(text)).colors.at(0).opacity, 0.85);
}

}  // namespace
