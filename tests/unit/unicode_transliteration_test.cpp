#include <gtest/gtest.h>

#include "vantel/platform/unicode/transliteration.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

using namespace vantel::platform;

namespace {

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Transliteration, LatinASCII) {
  const struct {
    std::string text, ascii;
  } cases[] = {
      {"Sunset Orange", "Sunset Orange"},
      {"Crème Brûlée", "Creme Brulee"},
      {"Straße", "Strasse"},
      {"红梅色 (Light Red)", "hong mei se (Light Red)"},
      {"さくらいろ", "sakurairo"},
      {"Привет", "Privet"},
      {"😀 smile", "😀 smile"},  // no Latin form: kept
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      // Longer than the room first set aside for it.
      {repeated("红梅", 40), repeated("hong mei ", 39) + "hong mei"},
  };
  for (const auto& c : cases) EXPECT_EQ(unicode::latinASCII(c.text), c.ascii) << c.text;
}

TEST(UTF16, EncodesWhatFromUTF16Decodes) {
  const std::u16string units = unicode::toUTF16("A\u00E9\u7EA2\U0001F600");
  EXPECT_EQ(units, (std::u16string{u'A', u'\u00E9', u'\u7EA2', 0xD83D, 0xDE00}));
  EXPECT_EQ(unicode::fromUTF16(units), "A\u00E9\u7EA2\U0001F600");
  EXPECT_EQ(unicode::toUTF16("a\xC3"), (std::u16string{u'a', 0xFFFD}));
  // Longer than one conversion chunk, with a sequence across its edge.
  std::string text(std::size_t{1} << 20, 'x');
  text.back() = '\xC3';
  text += "\xA9 end";
  const std::u16string long16 = unicode::toUTF16(text);
  EXPECT_EQ(unicode::fromUTF16(long16), text);
}

}  // namespace
