#include <gtest/gtest.h>

#include "vantel/core/documents/palette_file.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/json_writer.hpp"
#include "tests/support/expect_throw_with.hpp"
#include "tests/support/shaped_read_check.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using platform::DecodingError;

namespace {

constexpr std::string_view warmSunsetText = R"({
  "colors" : [
    {
      "colorSpace" : "srgb",
      "hex" : "#FF5733",
      "name" : "Coral",
      "opacity" : 1
    },
    {
      "colorSpace" : "displayP3",
      "hex" : "#FFC300",
      "opacity" : 0.85
    },
    {
      "colorSpace" : "genericRGB",
      "hex" : "#900C3F",
      "name" : "Deep Red",
      "opacity" : 0.5
    }
  ],
  "createdDate" : "2025-03-14T09:26:53Z",
  "modifiedDate" : "2025-03-15T18:02:11Z",
  "name" : "Warm Sunset",
  "version" : 1
})";

platform::Date date(std::string_view text) { return *platform::dateFromISO8601(text); }

Palette warmSunset() {
  return Palette(platform::UUID::random(), "Warm Sunset",
                 {PaletteColor("Coral", "#FF5733", 1, PaletteColorSpace::srgb),
                  PaletteColor(std::nullopt, "#FFC300", 0.85, PaletteColorSpace::displayP3),
                  PaletteColor("Deep Red", "#900C3F", 0.5, PaletteColorSpace::genericRGB)},
                 date("2025-03-14T09:26:53Z"), date("2025-03-15T18:02:11Z"), true);
}

// A document read both ways it becomes a palette, through its record (the
// plain load) and straight (the executables' import): they must agree, in
// every field but the fresh ids and times, and in every error.
Palette decodeText(std::string_view text) {
  std::optional<Palette> direct;
  std::optional<DecodingError> directError;
  try {
    platform::JSONDecoder decoder;
    direct = PaletteFile::decodePalette(decoder.parse(test::bytes(text), PaletteFile::readShape()), SIZE_MAX);
  } catch (const DecodingError& error) {
    directError = error;
  }
  try {
    Palette palette = PaletteFileService::decode(test::bytes(text));
    EXPECT_TRUE(direct) << text;
    if (direct) {
      EXPECT_EQ(direct->name, palette.name) << text;
      EXPECT_EQ(direct->isFavorite, palette.isFavorite) << text;
      platform::JSONDecoder decoder;
      const PaletteFile record = PaletteFile::decode(decoder.parse(test::bytes(text), PaletteFile::readShape()));
      if (record.createdDate) {
        EXPECT_EQ(direct->createdDate, palette.createdDate) << text;
      }
      if (record.modifiedDate) {
        EXPECT_EQ(direct->modifiedDate, palette.modifiedDate) << text;
      }
      EXPECT_EQ(direct->colors.size(), palette.colors.size()) << text;
      for (std::size_t i = 0; i < std::min(direct->colors.size(), palette.colors.size()); ++i) {
        PaletteColor same = direct->colors[i];
        same.id = palette.colors[i].id;
        EXPECT_EQ(same, palette.colors[i]) << text;
      }
    }
    return palette;
  } catch (const DecodingError& error) {
    EXPECT_TRUE(directError && directError->kind == error.kind && directError->codingPath == error.codingPath) << text;
    throw;
  }
}

// A document with one colour whose members are given.
std::string oneColour(std::string_view members) {
  return R"({"name": "N", "version": 1, "colors": [{)" + std::string(members) + "}]}";
}

TEST(PaletteDocument, WritesTheWorkedExampleByteForByte) {
  EXPECT_EQ(test::text(PaletteFileService::encode(warmSunset())), warmSunsetText);
}

TEST(PaletteDocument, ReadsTheWorkedExample) {
  const Palette original = warmSunset();
  const Palette read = decodeText(warmSunsetText);
  EXPECT_EQ(read.name, "Warm Sunset");
  EXPECT_EQ(read.createdDate, original.createdDate);
  EXPECT_EQ(read.modifiedDate, original.modifiedDate);
  EXPECT_FALSE(read.isFavorite);
  EXPECT_NE(read.id, original.id);
  ASSERT_EQ(read.colors.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.colors[i].name, original.colors[i].name);
    EXPECT_EQ(read.colors[i].hex, original.colors[i].hex);
    EXPECT_EQ(read.colors[i].opacity, original.colors[i].opacity);
    EXPECT_EQ(read.colors[i].colorSpace, original.colors[i].colorSpace);
    EXPECT_NE(read.colors[i].id, original.colors[i].id);
  }
  EXPECT_NE(read, original);
}

TEST(PaletteDocument, ReadsAnyLayout) {
  const Palette compact = decodeText(
      R"({"version":1,"name":"Warm Sunset","modifiedDate":"2025-03-15T18:02:11Z","createdDate":"2025-03-14T09:26:53Z",)"
      R"("colors":[{"opacity":1,"name":"Coral","hex":"#FF5733","colorSpace":"srgb","id":"x","isFavorite":true}]})");
  EXPECT_EQ(compact.colors.at(0).name, "Coral");
  EXPECT_EQ(compact.createdDate, date("2025-03-14T09:26:53Z"));
}

TEST(PaletteDocument, ConvertsEntriesThroughTheColourConstructor) {
  const struct {
    std::string members;
    std::string hex;
    double opacity;
    PaletteColorSpace space;
  } cases[] = {
      {R"("colorSpace": "DisplayP3", "hex": "#000000", "opacity": 1)", "#000000", 1, PaletteColorSpace::srgb},
      {R"("colorSpace": "displayP3", "hex": "#000000", "opacity": 1)", "#000000", 1, PaletteColorSpace::displayP3},
      {R"("colorSpace": "srgb", "hex": "#000000", "opacity": 1.5)", "#000000", 1, PaletteColorSpace::srgb},
      {R"("colorSpace": "srgb", "hex": "#000000", "opacity": -1)", "#000000", 0, PaletteColorSpace::srgb},
      {R"("colorSpace": "srgb", "hex": "abc", "opacity": 1)", "#AABBCC", 1, PaletteColorSpace::srgb},
      {R"("colorSpace": "srgb", "hex": "", "opacity": 1)", "#000000", 1, PaletteColorSpace::srgb},
      {R"("colorSpace": "srgb", "hex": "#123456", "opacity": 1e-320)", "#123456", 1e-320, PaletteColorSpace::srgb},
  };
  for (const auto& c : cases) {
    const Palette palette = decodeText(oneColour(c.members));
    ASSERT_EQ(palette.colors.size(), 1u);
    EXPECT_EQ(palette.colors[0].hex, c.hex) << c.members;
    EXPECT_EQ(palette.colors[0].opacity, c.opacity) << c.members;
    EXPECT_EQ(palette.colors[0].colorSpace, c.space) << c.members;
  }
}

TEST(PaletteDocument, FailsAsAWhole) {
  using Kind = DecodingError::Kind;
  const std::string good = R"("colorSpace": "srgb", "hex": "#000000", "opacity": 1)";
  const struct {
    std::string text;
    Kind kind;
    std::string path;
  } cases[] = {
      {"", Kind::dataCorrupted, ""},
      {"not json", Kind::dataCorrupted, ""},
      {"[]", Kind::typeMismatch, ""},
      {R"({"name": "N", "version": 1, "colors": [}})", Kind::dataCorrupted, ""},
      {R"({"name": "N", "version": 1})", Kind::keyNotFound, ""},
      {R"({"version": 1, "colors": []})", Kind::keyNotFound, ""},
      {R"({"name": "N", "colors": []})", Kind::keyNotFound, ""},
      {R"({"name": null, "version": 1, "colors": []})", Kind::valueNotFound, "name"},
      {R"({"name": "N", "version": "1", "colors": []})", Kind::typeMismatch, "version"},
      {R"({"name": "N", "version": 1.5, "colors": []})", Kind::dataCorrupted, "version"},
      {R"({"name": "N", "version": 9223372036854775808, "colors": []})", Kind::dataCorrupted, "version"},
      {R"({"name": "N", "version": 18446744073709551616, "colors": []})", Kind::dataCorrupted, "version"},
      // Below -2^63 a number is read as a double, which rounds to -2^63.
      {R"({"name": "N", "version": -9223372036854775809, "colors": []})", Kind::dataCorrupted, "version"},
      {R"({"name": "N", "version": -9223372036854776832, "colors": []})", Kind::dataCorrupted, "version"},
      {R"({"name": "N", "version": -9223372036854775808.5, "colors": []})", Kind::dataCorrupted, "version"},
      {R"({"name": "N", "version": 1, "colors": {}})", Kind::typeMismatch, "colors"},
      {R"({"name": "N", "version": 1, "colors": [1]})", Kind::typeMismatch, "colors[0]"},
      {R"({"name": "N", "version": 1, "colors": [{"hex": "#000000", "opacity": 1}]})", Kind::keyNotFound, "colors[0]"},
      {oneColour(R"("colorSpace": "srgb", "hex": "#000000", "opacity": "1")"), Kind::typeMismatch, "colors[0].opacity"},
      {oneColour(R"("colorSpace": "srgb", "hex": 255, "opacity": 1)"), Kind::typeMismatch, "colors[0].hex"},
      {oneColour(R"("colorSpace": "srgb", "hex": "#000000", "opacity": 1, "name": 3)"), Kind::typeMismatch,
       "colors[0].name"},
      {R"({"name": "N", "version": 1, "colors": [], "createdDate": "2025-03-14"})", Kind::dataCorrupted, "createdDate"},
      {R"({"name": "N", "version": 1, "colors": [], "modifiedDate": 5})", Kind::typeMismatch, "modifiedDate"},
      // The keyed palette form is no document: it has no "version".
      {R"({"id": "0B7F1E52-3B9A-4D3C-9C1E-6B0F9E2A7D11", "name": "N", "colors": [], "isFavorite": false,
          "createdDate": "2025-03-14T09:26:53Z", "modifiedDate": "2025-03-14T09:26:53Z"})",
       Kind::keyNotFound, ""},
      {R"({"name": "N", "version": 1, "colors": [{)" + good + "}, {" + good + R"(, "opacity": 1e999}]})",
       Kind::dataCorrupted, ""},
      {R"({"name": "N\ud800", "version": 1, "colors": []})", Kind::dataCorrupted, ""},
  };
  for (const auto& c : cases) {
    EXPECT_THROW_WITH(decodeText(c.text), DecodingError, [&](const DecodingError& error) {
      EXPECT_EQ(error.kind, c.kind) << c.text << ": " << error.what();
      EXPECT_EQ(error.codingPath, c.path) << c.text << ": " << error.what();
    });
  }
}

// A picture keeps only the colours it shows, yet a document that would not
// load must not draw either: the colours past the limit are checked too.
TEST(PaletteDocument, AColourLimitKeepsTheFirstAndChecksThemAll) {
  using Kind = DecodingError::Kind;
  platform::JSONDecoder decoder;
  const PaletteFile first = PaletteFile::decode(decoder.parse(test::bytes(warmSunsetText)), 1);
  ASSERT_EQ(first.colors.size(), 1u);
  EXPECT_EQ(first.colors[0], PaletteColorFileEntry("Coral", "#FF5733", 1, "srgb"));
  EXPECT_EQ(first.name, "Warm Sunset");

  const std::string good = R"({"colorSpace": "srgb", "hex": "#000000", "opacity": 1})";
  const struct {
    std::string second;
    Kind kind;
    const char* path;
  } cases[] = {
      {R"({"colorSpace": "srgb", "opacity": 1})", Kind::keyNotFound, "colors[1]"},
      {R"({"colorSpace": "srgb", "hex": 255, "opacity": 1})", Kind::typeMismatch, "colors[1].hex"},
      {R"({"colorSpace": "srgb", "hex": "#000000", "opacity": null})", Kind::valueNotFound, "colors[1].opacity"},
      {R"({"colorSpace": 1, "hex": "#000000", "opacity": 1})", Kind::typeMismatch, "colors[1].colorSpace"},
      {R"({"colorSpace": "srgb", "hex": "#000000", "opacity": 1, "name": []})", Kind::typeMismatch, "colors[1].name"},
  };
  for (const auto& c : cases) {
    const std::string text = R"({"name": "N", "version": 1, "colors": [)" + good + ", " + c.second + "]}";
    platform::JSONDecoder limited;
    EXPECT_THROW_WITH(PaletteFile::decode(limited.parse(test::bytes(text)), 1), DecodingError,
                      [&](const DecodingError& error) {
                        EXPECT_EQ(error.kind, c.kind) << c.second;
                        EXPECT_EQ(error.codingPath, c.path) << c.second;
                      });
  }
}

// Read by what the decoder uses, a document must load, or fail with the
// same error, as from its whole tree: faults in members never read still
// refuse it, and every spelling of a key that is read is read.
TEST(PaletteDocument, ReadingOnlyWhatIsUsedChangesNoOutcome) {
  const std::string colour = R"({"colorSpace": "srgb", "hex": "#FF0000", "opacity": 0.5, "name": "Red"})";
  const auto document = [&](const std::string& extra, const std::string& colours) {
    return R"({"name": "N", "version": 1, )" + extra + R"("colors": [)" + colours + "]}";
  };
  const auto deep = [](std::size_t levels, const char* inner) {
    return R"({"x": )" + std::string(levels, '[') + inner + std::string(levels, ']') +
           R"(, "name": "N", "version": 1, "colors": []})";
  };
  const std::string manyColours = [&] {
    std::string colours = colour;
    for (int i = 1; i < 3000; ++i) colours += ", " + colour;
    return colours;
  }();
  const std::string limit =
      "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664"
      "90179775872070963302864166928879109465555478519404026306574886715058206819089020007083"
      "83676273854845817711531764475730270069855571366959622842914819860834936475292719074168"
      "444365510704342711559699508093042880177904174497792";
  const std::string texts[] = {
      // Faults inside members never read.
      document(R"("x": [1, 2,], )", colour),
      document(R"("x": {"a": tru}, )", colour),
      document(R"("x": 1e400, )", colour),
      document(R"("x": 1e309, )", colour),
      document(R"("x": 0.1e309, "y": 9.99e307, )", colour),
      document(R"("x": -1.7976931348623159e308, )", colour),
      document(R"("x": 1.7976931348623158e308, "y": 0.00001e313, "z": 1e-400, )", colour),
      document(R"("x": )" + limit + ", ", colour),
      document(R"("x": 1)" + limit.substr(1, limit.size() - 2) + "1, ", colour),
      document(R"("x": 0.)" + limit + "e309, ", colour),
      document(R"("x": 01, )", colour),
      document(R"("x": "\uD800", )", colour),
      document(R"("x": "\uD800\u0041", "y": "\uDBFF\uDFFF", )", colour),
      document(R"("x": "\q", )", colour),
      document("\"x\": \"a\x01\", ", colour),
      document("\"x\": \"\x80\", ", colour),
      document("\"x\": [\"\x80\", \"\x01\"], ", colour),
      document("\"\xC3\xA9\\u00e9\": [1, \"\xF0\x9F\x8E\xA8\"], ", colour),
      document("\"x\": \"\xED\xA0\x80\", ", colour),
      document(R"("x": [é], )", colour),
      document(R"("x": [1 2], )", colour),
      document(R"("x": {"a" 1}, )", colour),
      document(R"("x": {1: 2}, )", colour),
      document(R"("x": truefalse, "y": [null,]], )", colour),
      document(R"("x": [\"a"], )", colour),
      document(R"("x": [\\"a"], )", colour),
      document(R"("x": 18446744073709551616, "y": -9223372036854775809, )", colour),
      document(R"("x": 18446744073709551616, "y": [1 2], )", colour),
      document(R"("x": [1 2], "y": 18446744073709551616, )", colour),
      document(R"("x": 18446744073709551616, "y": "\x80", )", colour),
      // Depth: only non-empty arrays and objects count.
      deep(1021, "1"),
      deep(1022, "1"),
      deep(1022, ""),
      deep(1023, ""),
      deep(1024, ""),
      // Nested members named as read ones, and the read ones spelt apart.
      document(R"("x": {"colors": [1], "name": 5, "version": "v"}, )", colour),
      R"({"na\u006De": "Escaped", "\u0076ersion": 2, "\u0063olors": [)" + colour + "]}",
      R"({"name": "N", "version": 1, "colors": [{"c\u006FlorSpace": "srgb", "hex": "#00FF00", "opacity": 1}]})",
      // The first of two members with one key is read, whatever the second.
      document(R"("name": "Second", "version": "v", )", colour),
      R"({"colors": [], "name": "N", "version": 1, "colors": 5})",
      R"({"colors": 5, "name": "N", "version": 1, "colors": []})",
      document("", R"({"hex": "#111111", "hex": 5, "colorSpace": "srgb", "opacity": 1, "opacity": []})"),
      // Read keys holding what no reader takes, and colours of every kind.
      R"({"name": [1, [2, {"a": 3}]], "version": 1, "colors": []})",
      R"({"name": {"a": [1]}, "version": 1, "colors": []})",
      R"({"name": "N", "version": {"v": 1}, "colors": {"a": [1]}})",
      R"({"name": "N", "version": 1, "colors": "#FF0000"})",
      document("", R"([1, 2], 3, "s", null, {}, [])"),
      document("", colour + R"(, {"colorSpace": "srgb", "hex": {"x": 1}, "opacity": 1})"),
      document("", R"({"colorSpace": "srgb", "hex": "#000", "opacity": 1, "x": {"y": [[[]], {"z": null}]}})"),
      document("", R"({"colorSpace": "srgb", "hex": "#000", "opacity": 18446744073709551616, "name": null})"),
      document("", R"({"colorSpace": "srgb", "hex": "#000", "opacity": 1, "name": ["a"]})"),
      document("", R"({"colorSpace": "srgb", "hex": "#000", "opacity": 1}, {"x": [1,]})"),
      // Colours in several batches, with a fault far in.
      document("", manyColours),
      document("", manyColours + R"(, {"colorSpace": "srgb", "hex": 1, "opacity": 1})"),
      document("", manyColours + R"(, {"colorSpace": "srgb", "hex": "#000", "opacity": 1e999})"),
      document("", std::string(200000, ' ') + colour + ", " + R"({"colorSpace": "srgb", "opacity": 1})"),
      document("", R"({"colorSpace": "srgb", "hex": "#000", "opacity": 1, "name": ")" + std::string(100000, 'n') +
                       "\"}, " + colour),
      // Whole texts that are no document.
      "",
      "  ",
      "\xEF\xBB\xBF",
      "[1, 2]",
      "5",
      "\"text\"",
      "null",
      "{}",
      "{\"name\": \"N\"} x",
      "{\"name\": \"N\"} \"",
      "{\"name\": \"N\"",
      "{\"name\": \"N\",}",
      "{\"name\" \"N\"}",
      "{\"name\": \"N\"}}",
      "\xEF\xBB\xBF{\"name\": 1}",
      "{\"name\": \"N\", \"version\": 1, \"colors\": [}",
      "{\"name\": \"N\", \"version\": 1, \"colors\": [1,]}",
      "{\"name\": \"N\", \"version\": 1, \"colors\": [{\"a\": 1,}]}",
      // The first bracket unmatched at the end is told before any fault between.
      "{\"x\": 1x, \"name\": \"N\"} x",
      "[1x] 2",
      "{\"x\": [1 2]}]",
  };
  for (const std::string& text : texts)
    EXPECT_EQ(test::shapedReadDiffers(test::bytes(text)), "") << text.substr(0, 200);
}

TEST(PaletteDocument, RejectsDeepNestingWithoutOverflowingTheStack) {
  const std::string deep =
      R"({"name": "N", "version": 1, "colors": [], "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_THROW(decodeText(deep), DecodingError);
}

TEST(PaletteDocument, AcceptsWhatIsNoError) {
  const Palette palette = decodeText(R"({"name": "", "version": 2, "colors": [], "createdDate": null})");
  EXPECT_EQ(palette.name, "");
  EXPECT_TRUE(palette.colors.empty());
  EXPECT_NO_THROW(decodeText(R"({"name": "N", "version": -9223372036854775808, "colors": []})"));
  EXPECT_NO_THROW(decodeText(R"({"name": "N", "version": 1.0, "colors": []})"));
  EXPECT_NO_THROW(decodeText("\xEF\xBB\xBF{\"name\": \"N\", \"version\": 1, \"colors\": []}"));
}

TEST(PaletteDocument, AbsentDatesAreTheTimeOfReading) {
  const platform::Date before = platform::now();
  const Palette palette = decodeText(R"({"name": "N", "version": 1, "colors": [], "modifiedDate": null})");
  const platform::Date after = platform::now();
  EXPECT_LE(before, palette.createdDate);
  EXPECT_LE(palette.createdDate, palette.modifiedDate);
  EXPECT_LE(palette.modifiedDate, after);
}

TEST(PaletteDocument, UnnamedEntriesAreWrittenWithoutName) {
  const Palette palette =
      decodeText(oneColour(R"("colorSpace": "srgb", "hex": "#000000", "opacity": 1, "name": null)"));
  EXPECT_FALSE(palette.colors.at(0).name);
  // Only the palette's own name is written.
  const std::string text = test::text(PaletteFileService::encode(palette));
  EXPECT_EQ(text.find("\"name\""), text.rfind("\"name\"")) << text;
  EXPECT_NE(text.find("\"name\" : \"N\""), std::string::npos) << text;
}

TEST(PaletteDocument, RoundTripsNamesAndLosesFractionsOfSeconds) {
  Palette palette("Brand/Web \"quoted\" \\ \u00E9\u6F22\t", {});
  palette.createdDate = date("2025-03-14T09:26:53.750Z");
  const std::string text = test::text(PaletteFileService::encode(palette));
  EXPECT_NE(text.find(R"("name" : "Brand\/Web \"quoted\" \\ )"
                      "\u00E9\u6F22"
                      R"(\t")"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("colors" : [])"), std::string::npos) << text;
  const Palette read = decodeText(text);
  EXPECT_EQ(read.name, palette.name);
  EXPECT_EQ(read.createdDate, date("2025-03-14T09:26:53Z"));
  EXPECT_TRUE(read.colors.empty());
}

TEST(PaletteDocument, WritingAnOpacityThatIsNotFiniteFails) {
  Palette palette("N", {PaletteColor(std::nullopt, "#000000")});
  palette.colors[0].opacity = std::numeric_limits<double>::infinity();
  EXPECT_THROW(PaletteFileService::encode(palette), platform::EncodingError);
  palette.colors[0].opacity = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(PaletteFileService::encode(palette), platform::EncodingError);
}

// What no reader would take back is not written: a date outside the years
// 0000 to 9999, set in code, fails the write; the edges are written.
TEST(PaletteDocument, WritingADateOutsideFourDigitYearsFails) {
  using namespace std::chrono;
  const auto day = [](int year, unsigned month, unsigned d) {
    return platform::Date(
        sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(d))));
  };
  for (const platform::Date outside : {day(10000, 1, 1), day(-1, 12, 31)}) {
    Palette created("N", {});
    created.createdDate = outside;
    EXPECT_THROW(PaletteFileService::encode(created), platform::EncodingError);
    Palette modified("N", {});
    modified.modifiedDate = outside;
    EXPECT_THROW(PaletteFileService::encode(modified), platform::EncodingError);
  }
  for (const platform::Date edge : {day(9999, 12, 31), day(0, 1, 1)}) {
    Palette palette("N", {});
    palette.createdDate = palette.modifiedDate = edge;
    EXPECT_EQ(decodeText(test::text(PaletteFileService::encode(palette))).createdDate, edge);
  }
}

// Every document that loads saves and loads again.
TEST(PaletteDocument, WhatLoadsSavesAndLoadsAgain) {
  // An opacity of 2^64 assigned in code is written in full, as JavaScript
  // writes it, and reads back as that double.
  Palette wide("N", {PaletteColor(std::nullopt, "#000000")});
  wide.colors[0].opacity = 18446744073709551616.0;
  const platform::Data written = PaletteFileService::encode(wide);
  EXPECT_NE(test::text(written).find("\"opacity\" : 18446744073709551616\n"), std::string::npos) << test::text(written);
  platform::JSONDecoder decoder;
  EXPECT_EQ(PaletteFile::decode(decoder.parse(written)).colors.at(0).opacity, 18446744073709551616.0);
  EXPECT_EQ(decodeText(test::text(written)).colors.at(0).opacity, 1);

  // Only the numbers beyond 64 bits change: a string keeps its digits, and a
  // version at the edge of the range stays an integer.
  const std::pair<const char*, double> numbers[] = {
      {"-9223372036854775809", -9223372036854775809.0},
      {"100000000000000000000000000000", 1e29},
  };
  for (const auto& [literal, read] : numbers) {
    platform::JSONDecoder numberDecoder;
    const std::string text = R"({"name": "18446744073709551616", "version": 9223372036854775807, "colors": [)"
                             R"({"colorSpace": "srgb", "hex": "#000000", "opacity": )" +
                             std::string(literal) + "}]}";
    const PaletteFile file = PaletteFile::decode(numberDecoder.parse(test::bytes(text)));
    EXPECT_EQ(file.colors.at(0).opacity, read) << literal;
    EXPECT_EQ(file.name, "18446744073709551616") << literal;
    EXPECT_EQ(file.version, std::numeric_limits<std::int64_t>::max()) << literal;
  }

  // A date that its offset carries outside the years 0000 to 9999 would be
  // written with a year that no reader takes: it is refused when read.
  for (const char* date : {"9999-12-31T23:30:00-01:00", "0000-01-01T00:30:00+01:00"}) {
    const std::string text =
        R"({"name": "N", "version": 1, "colors": [], "createdDate": ")" + std::string(date) + "\"}";
    EXPECT_THROW_WITH(decodeText(text), DecodingError, [&](const DecodingError& error) {
      EXPECT_EQ(error.kind, DecodingError::Kind::dataCorrupted) << date;
      EXPECT_EQ(error.codingPath, "createdDate") << date;
    });
  }
  for (const char* date : {"9999-12-31T23:30:00+01:00", "0000-01-01T00:30:00-00:30", "9999-12-31T23:59:59.999Z"}) {
    const Palette read =
        decodeText(R"({"name": "N", "version": 1, "colors": [], "modifiedDate": ")" + std::string(date) + "\"}");
    EXPECT_EQ(decodeText(test::text(PaletteFileService::encode(read))).modifiedDate,
              std::chrono::floor<std::chrono::seconds>(read.modifiedDate))
        << date;
  }
}

TEST(PaletteDocument, EncodingIsDeterministic) {
  const Palette palette = warmSunset();
  EXPECT_EQ(PaletteFileService::encode(palette), PaletteFileService::encode(palette));
}

}  // namespace
