#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vantel/platform/foundation/date.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/foundation/json_writer.hpp"
#include "vantel/platform/foundation/split_path.hpp"
#include "vantel/platform/foundation/url.hpp"
#include "vantel/platform/foundation/uuid.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel::platform;
using namespace std::chrono;

namespace {

TEST(Date, WritesUniversalTimeInWholeSeconds) {
  const Date date = sys_days{year{2025} / 3 / 14} + 9h + 26min + 53s + 999999us;
  EXPECT_EQ(iso8601String(date), "2025-03-14T09:26:53Z");
  EXPECT_EQ(iso8601String(Date{}), "1970-01-01T00:00:00Z");
  EXPECT_EQ(iso8601String(Date{} - 1us), "1969-12-31T23:59:59Z");
}

TEST(Date, ReadsRFC3339DateTimes) {
  const Date expected = sys_days{year{2025} / 3 / 14} + 9h + 26min + 53s;
  const std::pair<const char*, Date> accepted[] = {
      {"2025-03-14T09:26:53Z", expected},
      {"2025-03-14t09:26:53z", expected},
      {"2025-03-14T11:26:53+02:00", expected},
      {"2025-03-14T08:56:53-00:30", expected},
      {"2025-03-14T09:26:53.25Z", expected + 250ms},
      {"2025-03-14T09:26:53.1234567Z", expected + 123456us},
      {"2024-02-29T00:00:00Z", sys_days{year{2024} / 2 / 29}},
      {"0001-01-01T00:00:00Z", sys_days{year{1} / 1 / 1}},
      {"9999-12-31T23:59:59Z", sys_days{year{9999} / 12 / 31} + 23h + 59min + 59s},
  };
  for (const auto& [text, date] : accepted) {
    const auto read = dateFromISO8601(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read, date) << text;
  }
  for (const char* text :
       {"2025-03-14", "2025-03-14T09:26:53", "2025-03-14 09:26:53Z", "2025-02-29T00:00:00Z", "2025-13-01T00:00:00Z",
        "2025-03-14T24:00:00Z", "2025-03-14T09:60:00Z", "2025-03-14T09:26:53.Z", "2025-03-14T09:26:53Z ",
        "2025-03-14T09:26:53+0200", "", "20250314T092653Z", "２０２５-03-14T09:26:53Z"})
    EXPECT_FALSE(dateFromISO8601(text)) << text;
}

TEST(UUID, RandomIsVersion4AndTextRoundTrips) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const UUID uuid = UUID::random();
    const std::string text = uuid.uuidString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(UUID::fromString(text), uuid);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(UUID::fromString("0b7f1e52-3b9a-4d3c-9c1e-6b0f9e2a7d11")->uuidString(),
            "0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11");
  for (const char* bad : {"", "0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D1", "0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11x",
                          "0B7F1E52X3B9A-4D3C-9C1E-6B0F9E2A7D11", "GB7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11"})
    EXPECT_FALSE(UUID::fromString(bad)) << bad;
}

TEST(UUID, AForkedChildDrawsItsOwnUUIDs) {
  (void)UUID::random();  // the parent's stream is seeded
  int pipes[2];
  ASSERT_EQ(::pipe(pipes), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string text = UUID::random().uuidString();
    (void)!::write(pipes[1], text.data(), text.size());
    ::_exit(0);
  }
  const std::string mine = UUID::random().uuidString();
  char buffer[36];
  ASSERT_EQ(::read(pipes[0], buffer, 36), 36);
  ::waitpid(child, nullptr, 0);
  ::close(pipes[0]);
  ::close(pipes[1]);
  EXPECT_NE(std::string(buffer, 36), mine);
}

TEST(URL, PathOperations) {
  const struct {
    const char* path;
    const char* last;
    const char* extension;
    const char* withoutExtension;
  } cases[] = {
      {"/a/Sunset.Color-Palette", "Sunset.Color-Palette", "Color-Palette", "/a/Sunset"},
      {"/a/palette.ase.bak", "palette.ase.bak", "bak", "/a/palette.ase"},
      {"/a/noextension", "noextension", "", "/a/noextension"},
      {"/a/.hidden", ".hidden", "", "/a/.hidden"},
      {"/a/trailing.", "trailing.", "", "/a/trailing."},
      {"/a/b.clr/", "b.clr", "clr", "/a/b/"},
      {"rel.ase", "rel.ase", "ase", "rel"},
      {"/", "/", "", "/"},
  };
  for (const auto& c : cases) {
    const URL url = URL::fileURL(c.path);
    EXPECT_EQ(url.lastPathComponent(), c.last) << c.path;
    EXPECT_EQ(url.pathExtension(), c.extension) << c.path;
    EXPECT_EQ(url.deletingPathExtension().path(), c.withoutExtension) << c.path;
  }
  EXPECT_EQ(URL::fileURL("/a/b.clr").deletingLastPathComponent().path(), "/a");
  EXPECT_EQ(URL::fileURL("b.clr").deletingLastPathComponent().path(), ".");
  EXPECT_EQ(URL::fileURL("/b.clr").deletingLastPathComponent().path(), "/");
}

TEST(URL, ParsesFileURIs) {
  EXPECT_EQ(URL::fromArgument("file:///home/me/My%20Palettes/Caf%C3%A9.color-palette")->path(),
            "/home/me/My Palettes/Caf\u00E9.color-palette");
  EXPECT_EQ(URL::fromArgument("file://localhost/tmp/a.ase")->path(), "/tmp/a.ase");
  // Scheme and host compare without case.
  EXPECT_EQ(URL::fromArgument("FILE:///tmp/A%20b.ase")->path(), "/tmp/A b.ase");
  EXPECT_EQ(URL::fromArgument("File://LocalHost/tmp/a.ase")->path(), "/tmp/a.ase");
  EXPECT_EQ(URL::fromArgument("/plain/100%.ase")->path(), "/plain/100%.ase");
  EXPECT_EQ(URL::fromArgument("relative file.ase")->path(), "relative file.ase");
  for (const char* bad : {"file://host/tmp/a.ase", "FILE://localhostx/a", "file:///a%2", "file:///a%zz",
                          "file:///a%00b", "http://x/a.ase", "file://"})
    EXPECT_FALSE(URL::fromArgument(bad)) << bad;
}

// A path that a host split at blanks (PCManFM-Qt's unquoted %o) is whole
// again where its names exist, whatever blanks they hold.
TEST(SplitPath, RejoinsTheNamesThatExist) {
  vantel::test::TemporaryFolder folder;
  const std::string f = folder.path();
  for (const char* name : {"My  Pictures", "tab\there", "a b", "a  b", "end ", "out  put.png"})
    std::filesystem::create_directory(f + "/" + name);
  const struct {
    std::vector<std::string> words;
    std::string path;
  } cases[] = {
      {{f + "/My", "Pictures/x.png"}, f + "/My  Pictures/x.png"},
      {{f + "/tab", "here/x.png"}, f + "/tab\there/x.png"},
      {{f + "/end", "/x.png"}, f + "/end /x.png"},
      {{f + "/out", "put.png"}, f + "/out  put.png"},
      // Nothing to go by: a name still to be written, several that fit.
      {{f + "/new", "file", "x.png"}, f + "/new file x.png"},
      {{f + "/a", "b/x.png"}, f + "/a b/x.png"},
      {{f + "/My", "Pictures/new", "file.png"}, f + "/My  Pictures/new file.png"},
      {{f + "/none/My", "Pictures/x.png"}, f + "/none/My Pictures/x.png"},
      {{"relative", "name.png"}, "relative name.png"},
      {{f + "/My  Pictures/x.png"}, f + "/My  Pictures/x.png"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vantel::platform::SplitPath::rejoined(c.words), c.path);
}

TEST(JSONWriter, WritesValuesCompactAndPretty) {
  const JSONValue value = JSONValue::Object{
      {"b", JSONValue::Array{1.0, 0.85, -0.0, 1e-7, 1e21, std::int64_t{-3}, nullptr, true}},
      {"a", "q\"\\/\b\f\n\r\t\x01\x1f\u00E9"},
      {"c", JSONValue::Object{}},
      {"d", JSONValue::Array{}},
  };
  EXPECT_EQ(vantel::test::text(JSONEncoder{false, false}.encode(value)),
            R"({"b":[1,0.85,-0,1e-07,1e+21,-3,null,true],"a":"q\"\\\/\b\f\n\r\t\u0001\u001f)"
            "\u00E9"
            R"(","c":{},"d":[]})");
  EXPECT_EQ(
      vantel::test::text(JSONEncoder{true, true}.encode(JSONValue::Object{{"z", 1.0}, {"a", JSONValue::Array{2.0}}})),
      "{\n  \"a\" : [\n    2\n  ],\n  \"z\" : 1\n}");
}

TEST(JSONWriter, EscapesEveryControlATerminalObeys) {
  // C0 as before; DEL and C1 too, since `vantel show --json` goes to
  // terminals. Characters next to them in UTF-8 stay as they are.
  const std::string name = "a\x1b[2J\x7f\u0080\u009b31m\u009f\u00a0\u00e9\u0100\u0880";
  const Data written = JSONEncoder{}.encode(name);
  EXPECT_EQ(vantel::test::text(written), "\"a\\u001b[2J\\u007f\\u0080\\u009b31m\\u009f\u00a0\u00e9\u0100\u0880\"");
  JSONDecoder decoder;
  EXPECT_EQ(decoder.parse(written).string(), name);
}

TEST(JSONWriter, RefusesNumbersThatAreNotFiniteAndNamesThePath) {
  const JSONValue value = JSONValue::Object{{"colors", JSONValue::Array{JSONValue::Object{{"opacity", 1.0 / 0.0}}}}};
  try {
    JSONEncoder{}.encode(value);
    FAIL();
  } catch (const EncodingError& error) {
    EXPECT_EQ(error.codingPath, "colors[0].opacity");
  }
}

TEST(JSONReader, APathNeverReadsTheCallersKey) {
  // A temporary key: a short one dies on the stack (AddressSanitizer sees
  // it), a long one's freed block goes to the next string of its size.
  for (const std::string key : {"colors", "colours-of-the-palette-in-order"}) {
    JSONDecoder decoder;
    const JSONNode& root = decoder.parse(vantel::test::bytes("{\"" + key + "\": [1]}"));
    const JSONNode colors = root.member(std::string(key) + "");
    const std::string reuse(key.size(), 'x');
    std::string path;
    colors.forEachElement([&](const JSONNode& element) {
      try {
        element.string();
      } catch (const DecodingError& error) {
        path = error.codingPath;
      }
    });
    EXPECT_EQ(path, key + "[0]") << reuse;
  }
}

}  // namespace
