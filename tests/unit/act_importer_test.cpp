#include <filesystem>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/importers/act_importer.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using ACTError = ACTImporter::ACTError;

namespace {

// A table whose colour i is (i, 255 - i, 7), with an optional trailer.
platform::Data table(std::optional<std::pair<std::uint16_t, std::uint16_t>> trailer = std::nullopt) {
  platform::Data data;
  for (int i = 0; i < 256; ++i) data.insert(data.end(), {std::uint8_t(i), std::uint8_t(255 - i), 7});
  if (trailer) {
    const auto [used, transparent] = *trailer;
    data.insert(data.end(), {std::uint8_t(used >> 8), std::uint8_t(used), std::uint8_t(transparent >> 8),
                             std::uint8_t(transparent)});
  }
  return data;
}

// The hex text of the test table's colour i.
std::string tableHex(std::size_t i) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const std::size_t inverse = 255 - i;
  return {'#', digits[i >> 4], digits[i & 15], digits[inverse >> 4], digits[inverse & 15], '0', '7'};
}

TEST(ACTImporter, FromAFile) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Web Safe.old.act");
  test::writeText(path, test::text(table()));
  const ImportResult result = ACTImporter::importPalette(platform::URL::fileURL(path));
  EXPECT_EQ(result.palette.name, "Web Safe.old");
  EXPECT_EQ(result.sourceFormat, "ACT");
  EXPECT_EQ(result.importedCount, 256);
  ASSERT_EQ(result.palette.colors.size(), 256u);
  const PaletteColor& first = result.palette.colors[0];
  EXPECT_EQ(first.hex, "#00FF07");
  EXPECT_FALSE(first.name);
  EXPECT_EQ(first.opacity, 1.0);
  EXPECT_EQ(first.colorSpace, PaletteColorSpace::srgb);
  for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(result.palette.colors[i].hex, tableHex(i));
  EXPECT_NE(result.palette.colors[0].id, result.palette.colors[1].id);
  EXPECT_FALSE(result.palette.isFavorite);
  try {
    ACTImporter::importPalette(platform::URL::fileURL(folder.file("missing.act")));
    FAIL();
  } catch (const platform::CocoaError& error) {
    EXPECT_EQ(error.code, platform::CocoaError::fileReadNoSuchFile);
  }
}

TEST(ACTImporter, SizesAndTrailers) {
  platform::Data longer = table();
  longer.push_back(0);
  platform::Data between = table({{16, 0xFFFF}});
  between.pop_back();
  const struct {
    const char* what;
    platform::Data file;
    std::optional<ACTError::Case> error;
    std::int64_t count;
    std::optional<std::size_t> transparent;
  } cases[] = {
      {"no trailer", table(), std::nullopt, 256, std::nullopt},
      {"16 used, none transparent", table({{16, 0xFFFF}}), std::nullopt, 16, std::nullopt},
      {"16 used, index 3 transparent", table({{16, 3}}), std::nullopt, 16, 3},
      {"1 used, index 0 transparent", table({{1, 0}}), std::nullopt, 1, 0},
      {"256 used, the last transparent", table({{256, 255}}), std::nullopt, 256, 255},
      // An index past the colours used marks none, as 0xFFFF does.
      {"index equal to the count", table({{16, 16}}), std::nullopt, 16, std::nullopt},
      {"index past the table", table({{256, 256}}), std::nullopt, 256, std::nullopt},
      {"count 0", table({{0, 0xFFFF}}), ACTError::invalidColorCount, 0, std::nullopt},
      {"count 257", table({{257, 0xFFFF}}), ACTError::invalidColorCount, 0, std::nullopt},
      {"count 0xFFFF", table({{0xFFFF, 0xFFFF}}), ACTError::invalidColorCount, 0, std::nullopt},
      {"empty", {}, ACTError::invalidSize, 0, std::nullopt},
      {"767 bytes", platform::Data(767, 0), ACTError::invalidSize, 0, std::nullopt},
      {"769 bytes", longer, ACTError::invalidSize, 0, std::nullopt},
      {"771 bytes", between, ACTError::invalidSize, 0, std::nullopt},
      {"773 bytes", platform::Data(773, 0), ACTError::invalidSize, 0, std::nullopt},
      {"two tables", platform::Data(1536, 0), ACTError::invalidSize, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    try {
      const ImportResult result = ACTImporter::importPalette(c.file, "T");
      ASSERT_FALSE(c.error) << c.what << ": imported";
      ASSERT_EQ(result.importedCount, c.count) << c.what;
      ASSERT_EQ(result.palette.colors.size(), static_cast<std::size_t>(c.count)) << c.what;
      for (std::size_t i = 0; i < result.palette.colors.size(); ++i) {
        EXPECT_EQ(result.palette.colors[i].opacity, i == c.transparent ? 0.0 : 1.0) << c.what << ", colour " << i;
        EXPECT_FALSE(result.palette.colors[i].name) << c.what;
      }
      // The colours used are the first ones of the table.
      EXPECT_EQ(result.palette.colors.back().hex, tableHex(result.palette.colors.size() - 1)) << c.what;
    } catch (const ACTError& error) {
      ASSERT_TRUE(c.error) << c.what << ": " << error.what();
      EXPECT_EQ(error.value, *c.error) << c.what;
    }
  }
}

TEST(ACTImporter, ErrorDescriptions) {
  EXPECT_STREQ(ACTError(ACTError::invalidSize).what(), "ACT file is not 768 or 772 bytes long.");
  EXPECT_STREQ(ACTError(ACTError::invalidColorCount).what(), "ACT color count is out of range.");
  EXPECT_EQ(ACTError(ACTError::invalidSize), ACTError(ACTError::invalidSize));
  EXPECT_FALSE(ACTError(ACTError::invalidSize) == ACTError(ACTError::invalidColorCount));
}

TEST(ACTImporter, ImportByExtension) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("Table.Act");
  test::writeText(path, test::text(table({{2, 1}})));
  const ImportResult byURL = PaletteFileService::import(platform::URL::fileURL(path));
  EXPECT_EQ(byURL.sourceFormat, "ACT");
  EXPECT_EQ(byURL.palette.name, "Table");
  EXPECT_EQ(byURL.importedCount, 2);
  EXPECT_TRUE(PaletteFileService::canImport("ACT"));
  const ImportResult withOptions = PaletteFileService::import(platform::URL::fileURL(path), ImportOptions{});
  EXPECT_EQ(withOptions.importedCount, 2);
  EXPECT_EQ(withOptions.palette.colors[1].opacity, 0.0);
  EXPECT_THROW(PaletteFileService::importData(platform::Data(10, 0), "act", "x", ImportOptions{}), ACTError);
}

// The three sample tables, copied into the fixtures; the shared folder holds
// the same files.
TEST(ACTImporterSamples, Files) {
  const struct {
    const char* file;
    std::int64_t count;
    std::optional<std::size_t> transparent;
    std::vector<std::pair<std::size_t, const char*>> colors;
  } samples[] = {
      {"synthetic_table_768_full.act", 256, std::nullopt, {{0, "#82B70E"}, {5, "#6ED08F"}, {255, "#20D0D5"}}},
      {"synthetic_table_772_count256_no-transparent.act",
       256,
       std::nullopt,
       {{0, "#06F12B"}, {40, "#46E9B3"}, {255, "#397C0A"}}},
      {"synthetic_table_772_count40_transparent5.act", 40, 5, {{0, "#76D9F7"}, {5, "#5EDE61"}, {39, "#6F63E2"}}},
  };
  std::vector<std::filesystem::path> folders = {std::filesystem::path(VANTEL_FIXTURES_DIR) / "act"};
  const auto shared = std::filesystem::path(VANTEL_SHARED_DIR) / "samples" / "act";
  if (std::filesystem::exists(shared)) folders.push_back(shared);
  for (const auto& folder : folders) {
    for (const auto& sample : samples) {
      const std::string path = (folder / sample.file).string();
      const ImportResult result = ACTImporter::importPalette(platform::URL::fileURL(path));
      EXPECT_EQ(result.palette.name, std::filesystem::path(sample.file).stem().string());
      ASSERT_EQ(result.importedCount, sample.count) << path;
      for (const auto& [index, hex] : sample.colors) EXPECT_EQ(result.palette.colors[index].hex, hex) << path;
      for (std::size_t i = 0; i < result.palette.colors.size(); ++i)
        EXPECT_EQ(result.palette.colors[i].opacity, i == sample.transparent ? 0.0 : 1.0) << path << ", colour " << i;
    }
  }
}

}  // namespace
