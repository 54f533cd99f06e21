#include <gtest/gtest.h>

#include "vantel/platform/foundation/zip_archive.hpp"
#include "tests/support/test_support.hpp"
#include "tests/unit/zip_writer.hpp"

using namespace vantel;
using platform::ZipArchive;
using platform::ZipError;
using test::ZipEntry;

namespace {

platform::Data zeros(std::size_t size) { return platform::Data(size, 0); }

// Runs `body` and gives the case of the ZipError it throws, if any.
template <typename Body>
std::optional<ZipError::Case> failure(Body&& body) {
  try {
    body();
  } catch (const ZipError& error) {
    return error.value;
  }
  return std::nullopt;
}

TEST(ZipArchive, FindsEntriesByExactNameAndReadsBothMethods) {
  const platform::Data file = test::zipArchive({
      {"mimetype", test::bytes("krita/x-colorset"), 0},
      {"colorset.xml", test::bytes("<ColorSet/>"), 8},
      {"dir/Nested.txt", test::bytes(""), 8},
  });
  const ZipArchive archive = ZipArchive::open(file);
  EXPECT_EQ(archive.entryCount(), 3u);
  EXPECT_EQ(archive.name(2), "dir/Nested.txt");
  EXPECT_EQ(archive.find("colorset.xml"), 1u);
  EXPECT_FALSE(archive.find("ColorSet.xml"));
  EXPECT_FALSE(archive.find("colorset"));
  EXPECT_FALSE(archive.find(std::string_view("mimetype\0x", 10)));
  EXPECT_EQ(test::text(*archive.read("mimetype", 100)), "krita/x-colorset");
  EXPECT_EQ(test::text(*archive.read("colorset.xml", 100)), "<ColorSet/>");
  EXPECT_EQ(archive.read("dir/Nested.txt", 0), platform::Data{});
  EXPECT_FALSE(archive.read("missing.xml", 100));
}

TEST(ZipArchive, ReadsUpToTheLimitAndNotAByteMore) {
  const platform::Data file = test::zipArchive({{"a", zeros(1000), 8}, {"b", zeros(1000), 0}});
  const ZipArchive archive = ZipArchive::open(file);
  for (const char* name : {"a", "b"}) {
    EXPECT_EQ(archive.read(name, 1000)->size(), 1000u) << name;
    EXPECT_EQ(failure([&] { archive.read(name, 999); }), ZipError::entryTooLarge) << name;
  }
}

TEST(ZipArchive, HostileEntries) {
  // 64 MiB of zeros deflate to 64 KiB: the entry claims 100 bytes.
  const platform::Data bomb = test::zipArchive({ZipEntry("bomb", zeros(std::size_t{64} << 20)).claimingSize(100)});
  // Claims nearly 4 GiB; the first allocation must not believe it.
  const platform::Data claimsHugeAndIsLarge =
      test::zipArchive({ZipEntry("huge", zeros(1 << 21)).claimingSize(0xFFFFFFF0)});
  const platform::Data badCRC = test::zipArchive({ZipEntry("x", test::bytes("hello")).claimingCRC(1234)});
  const platform::Data bzip2 = test::zipArchive({{"x", test::bytes("BZh9 not really"), 12}});
  const platform::Data encrypted = test::zipArchive({ZipEntry("x", test::bytes("secret"), 0).withFlags(1)});
  platform::Data brokenDeflate = test::zipArchive({{"x", test::bytes(std::string(5000, 'a') + "bcd"), 8}});
  brokenDeflate[30 + 1 + 3] ^= 0xFF;  // inside the deflated data, after the local header and name

  const struct {
    const char* what;
    const platform::Data& file;
    ZipError::Case expected;
  } cases[] = {
      {"inflates past its claim", bomb, ZipError::entryTooLarge},
      {"claims huge, holds more than the limit", claimsHugeAndIsLarge, ZipError::entryTooLarge},
      {"wrong checksum", badCRC, ZipError::unreadableEntry},
      {"bzip2", bzip2, ZipError::unreadableEntry},
      {"encrypted", encrypted, ZipError::unreadableEntry},
      {"damaged deflate stream", brokenDeflate, ZipError::unreadableEntry},
  };
  for (const auto& c : cases) {
    const ZipArchive archive = ZipArchive::open(c.file);
    EXPECT_EQ(failure([&] { archive.read(std::size_t{0}, std::size_t{1} << 20); }), c.expected) << c.what;
  }

  // A claim larger than the truth gives the truth.
  const platform::Data claimsHuge = test::zipArchive({ZipEntry("huge", zeros(100)).claimingSize(0xFFFFFFF0)});
  EXPECT_EQ(ZipArchive::open(claimsHuge).read(std::size_t{0}, 1000), zeros(100));
}

TEST(ZipArchive, RefusesDirectoriesBeyondTheEntryBound) {
  std::vector<ZipEntry> many;
  for (int i = 0; i < 5000; ++i) many.push_back({"e" + std::to_string(i), {}, 0});
  const platform::Data manyEntries = test::zipArchive(many);
  // The end record says 1, but the directory holds 5000. Some readers read
  // them all (an old writer's way past 65535 entries), others refuse.
  const platform::Data understated = test::zipArchive(many, {.declaredEntries = 1});
  // Claims 65535 entries in a directory of one.
  const platform::Data overstated = test::zipArchive({{"a", {}, 0}}, {.declaredEntries = 0xFFFF});

  EXPECT_EQ(failure([&] { ZipArchive::open(manyEntries); }), ZipError::tooManyEntries);
  EXPECT_TRUE(failure([&] { ZipArchive::open(understated); }));
  EXPECT_EQ(failure([&] { ZipArchive::open(overstated); }), ZipError::tooManyEntries);
  EXPECT_EQ(ZipArchive::open(manyEntries, 5000).entryCount(), 5000u);

  // ZIP64 end records: their counts stand in for the classic record's
  // placeholders, and are bounded alike.
  const std::vector<ZipEntry> two{{"a", test::bytes("x")}, {"b", {}}};
  EXPECT_EQ(test::text(*ZipArchive::open(test::zipArchive(two, {.zip64 = true})).read("a", 10)), "x");
  EXPECT_EQ(failure([&] { ZipArchive::open(test::zipArchive(two, {.zip64 = true, .declaredEntries64 = 1u << 31})); }),
            ZipError::tooManyEntries);
  EXPECT_EQ(failure([&] { ZipArchive::open(test::zipArchive({{"a", {}}, {"b", {}}}), 1); }), ZipError::tooManyEntries);
}

TEST(ZipArchive, RefusesWhatIsNoArchive) {
  const platform::Data valid = test::zipArchive({{"a", test::bytes("text")}});
  // A comment full of end-record signatures, each of which a reader might try.
  const platform::Data signatures = test::zipArchive({{"a", {}}}, {.comment = [] {
                                                       std::string comment;
                                                       for (int i = 0; i < 40; ++i)
                                                         comment += std::string("PK\x05\x06") + std::string(18, '\0');
                                                       return comment;
                                                     }()});
  const struct {
    const char* what;
    platform::Data file;
  } cases[] = {
      {"empty", {}},
      {"junk", test::bytes("junk")},
      {"text", test::bytes(std::string(100, 'x'))},
      {"cut in half", platform::Data(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
      {"end record only, pointing nowhere",
       platform::Data{'P', 'K', 5, 6, 0, 0, 0, 0, 1, 0, 1, 0, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"end-record signatures in the comment", signatures},
  };
  for (const auto& c : cases) EXPECT_EQ(failure([&] { ZipArchive::open(c.file); }), ZipError::notAnArchive) << c.what;
}

TEST(ZipArchive, RefusesEndRecordsThatDisagreeWithTheBytes) {
  const platform::Data valid = test::zipArchive({{"a", test::bytes("text")}});
  platform::Data prefixed = test::bytes("MZ: some program before the archive");
  prefixed.insert(prefixed.end(), valid.begin(), valid.end());
  platform::Data commentPastTheEnd = valid;
  commentPastTheEnd[commentPastTheEnd.size() - 2] = 5;
  const struct {
    const char* what;
    platform::Data file;
  } cases[] = {
      {"bytes before the archive", prefixed},
      {"a comment longer than the bytes left", commentPastTheEnd},
      {"a name marked UTF-8 that is not", test::zipArchive({ZipEntry("\xFF.xml", test::bytes("x")).withFlags(0x800)})},
  };
  for (const auto& c : cases) EXPECT_EQ(failure([&] { ZipArchive::open(c.file); }), ZipError::notAnArchive) << c.what;

  // A ZIP64 locator in the comment, away from the end record, pointing to
  // a record of 2^31 entries: a reader that takes the last locator it finds
  // would walk that many.
  const platform::Data plain = test::zipArchive({{"a", {}}});
  platform::Data record;
  auto put = [&record](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) record.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(0x06064b50, 4), put(44, 8), put(45, 2), put(45, 2), put(0, 4), put(0, 4);
  put(1u << 31, 8), put(1u << 31, 8), put(46 + 1, 8), put(0, 8);
  put(0x07064b50, 4), put(0, 4), put(plain.size(), 8), put(1, 4);
  const platform::Data strayLocator =
      test::zipArchive({{"a", {}}}, {.comment = std::string(record.begin(), record.end())});
  EXPECT_EQ(failure([&] { ZipArchive::open(strayLocator); }), ZipError::tooManyEntries);

  // A NUL inside a stored name reads as a space.
  const ZipArchive nul = ZipArchive::open(test::zipArchive({{std::string("a\0b", 3), test::bytes("x")}}));
  EXPECT_EQ(nul.name(0), "a b");
  EXPECT_EQ(nul.find("a b"), 0u);
}

TEST(ZipArchive, ErrorDescriptions) {
  EXPECT_STREQ(ZipError(ZipError::notAnArchive).what(), "The data is not a readable zip archive.");
  EXPECT_STREQ(ZipError(ZipError::tooManyEntries).what(), "The zip archive has more entries than allowed.");
  EXPECT_STREQ(ZipError(ZipError::unreadableEntry).what(),
               "The zip entry is damaged, encrypted or compressed in an unsupported way.");
  EXPECT_STREQ(ZipError(ZipError::entryTooLarge).what(), "The zip entry is larger than allowed.");
}

}  // namespace
