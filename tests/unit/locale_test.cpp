#include <clocale>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/model/palette_color.hpp"
#include "test_support.hpp"

using namespace vantel;

namespace {

// Switches the process to a decimal-comma locale for one test.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name) != nullptr) return;
    GTEST_SKIP() << "no decimal-comma locale is installed (scripts/install-deps.sh makes de_DE.UTF-8)";
  }
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(DecimalCommaLocale, NumbersInTextsIgnoreTheLocale) {
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(PaletteColor(std::nullopt, "#FF5733", 0.25).fingerprint(), "#ff5733|0.250");
  const Palette palette("L", {PaletteColor(std::nullopt, "#FF5733", 0.85)});
  const std::string text = test::text(PaletteFileService::encode(palette));
  EXPECT_NE(text.find("\"opacity\" : 0.85"), std::string::npos) << text;
  EXPECT_EQ(PaletteFileService::decode(test::bytes(text)).colors.at(0).opacity, 0.85);
}

}  // namespace
