// The command line's own readers and writers, without a process: the
// format told from content, the streamed document and JSON, column widths.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/cli/input_format.hpp"
#include "vantel/cli/json_stream.hpp"
#include "vantel/cli/palette_writers.hpp"
#include "tests/support/test_support.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/platform/foundation/json_writer.hpp"
#include "vantel/platform/unicode/display_width.hpp"

using namespace vantel;

namespace {

// What a function writes to a stream, as text.
template <typename Write>
std::string written(Write write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = ::open_memstream(&buffer, &size);
  write(stream);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

void append16(std::string& out, unsigned value) { out += {char(value & 0xFF), char(value >> 8 & 0xFF)}; }
void append32(std::string& out, unsigned value) {
  append16(out, value & 0xFFFF);
  append16(out, value >> 16);
}

// A zip of empty stored entries with these names: local headers, the
// central directory, the end record (with `entries` as its count).
std::string zip(const std::vector<std::string>& names, int entries = -1) {
  std::string out, directory;
  for (const std::string& name : names) {
    const auto offset = static_cast<unsigned>(out.size());
    out += "PK\x03\x04";
    out += std::string(22, '\0');
    append16(out, static_cast<unsigned>(name.size()));
    append16(out, 0);
    out += name;
    directory += "PK\x01\x02";
    directory += std::string(24, '\0');
    append16(directory, static_cast<unsigned>(name.size()));
    directory += std::string(12, '\0');
    append32(directory, offset);
    directory += name;
  }
  const auto start = static_cast<unsigned>(out.size());
  out += directory;
  out += "PK\x05\x06";
  out += std::string(4, '\0');
  const auto count = static_cast<unsigned>(entries < 0 ? names.size() : static_cast<std::size_t>(entries));
  append16(out, count);
  append16(out, count);
  append32(out, static_cast<unsigned>(directory.size()));
  append32(out, start);
  append16(out, 0);
  return out;
}

TEST(VantelCLIParts, FormatsAreToldFromTheirSignatures) {
  std::string pointsOutside = zip({"colorset.xml"});
  pointsOutside[pointsOutside.size() - 6] = '\x7f';  // the directory's offset, far beyond the end
  const struct {
    std::string bytes;
    std::optional<std::string> extension;
  } cases[] = {
      {std::string("ASEF\0\1\0\0", 8), "ase"},
      {"GIMP Palette\nName: x\n", "gpl"},
      {"\xEF\xBB\xBFGIMP Palette\n", "gpl"},
      {"bplist00\xd4\x01\x02", "clr"},
      {"\x04\x0bstreamtyped\x81\xe8\x03", "clr"},
      {"\x04\x0btypedstream\x81\xe8\x03", "clr"},
      {zip({"mimetype", "colorset.xml", "profiles.xml"}), "kpl"},
      {zip({"Swatches.json"}), "swatches"},
      {zip({"swatchbook.xml"}), "sbz"},
      {zip({"word/document.xml"}), std::nullopt},
      {zip({"colorset.xml"}, 0), std::nullopt},  // the end record counts no entries
      {zip({"colorset.xml"}, 500), "kpl"},       // found before the count runs out
      {zip({"a.txt"}, 65535), std::nullopt},     // a count the directory does not hold
      {pointsOutside, std::nullopt},
      {zip({"colorset.xml"}).substr(0, 40), std::nullopt},  // cut before its end record
      {"  \n{\"name\": \"x\"}", "color-palette"},
      {"[]", "color-palette"},
      {"<?xml version=\"1.0\"?>\n<office:color-table xmlns:office=\"x\"/>", "soc"},
      {"<?xml version=\"1.0\"?>\n<svg/>", std::nullopt},
      {"<?xml version=\"1.0\"?>\n<SCRIBUSCOLORS Name=\"x\">", "xml"},
      {"<SCRIBUSCOLORS>", "xml"},
      {"<SCRIBUSCOLORSX/>", std::nullopt},
      {"<SCRIBUSCOLORS", std::nullopt},
      {std::string("\0\1\0\2", 4), std::nullopt},  // a Photoshop swatch file has no signature
      {"JASC-PAL\r\n0100\r\n16\r\n", "pal"},
      {"\xEF\xBB\xBFJASC-PAL\n", "pal"},
      {std::string("RIFF\x50\0\0\0PAL data", 16), "pal"},
      {std::string("RIFF\x50\0\0\0WAVEfmt ", 16), std::nullopt},
      {"RIFF", std::nullopt},
      {std::string("8BCB\0\1\x0b\xb8", 8), "acb"},
      {";paint.net Palette File\r\n;Palette Name: P\r\n", "txt"},
      {"; Paint.NET palette file\nFF000000\n", "txt"},
      {"; a comment\nFF000000\n", std::nullopt},
      {"ff0000\n00ff00\n", std::nullopt},  // a hex palette has no signature
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto bytes = test::bytes(c.bytes);
    EXPECT_EQ(cli::recognisedExtension(bytes), c.extension) << c.bytes.substr(0, 16);
  }
}

Palette paletteOf(std::size_t count) {
  std::vector<PaletteColor> colors;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string> name;
    if (i % 3 != 0) name = "colour \"" + std::to_string(i) + "\" /\n\t\x01 \xe7\xba\xa2";
    colors.emplace_back(name, i % 2 ? "#FF8000" : "#0a0b0c", static_cast<double>(i % 7) / 7,
                        i % 5 ? PaletteColorSpace::srgb : PaletteColorSpace::displayP3);
  }
  return Palette("A \"name\" / with \\ escapes", std::move(colors));
}

// The streamed document is byte for byte what the core encodes, across the
// chunks it encodes at a time.
TEST(VantelCLIParts, TheStreamedDocumentIsTheCoresEncoding) {
  for (const std::size_t count : {0u, 1u, 1023u, 1024u, 1025u, 2500u}) {
    const Palette palette = paletteOf(count);
    struct Collected final : platform::ByteSink {
      std::string text;
      void write(const void* bytes, std::size_t count) override { text.append(static_cast<const char*>(bytes), count); }
    } collected;
    cli::writeDocument(palette, collected);
    EXPECT_EQ(collected.text, test::text(PaletteFileService::encode(palette))) << count;
  }
}

TEST(VantelCLIParts, TheJSONStreamLaysOutAsThePlatformWriter) {
  using platform::JSONValue;
  const JSONValue value = JSONValue::Array{
      JSONValue::Object{{"a/b", "x\"y\n\x1f"}, {"empty", JSONValue::Array{}}, {"none", nullptr}},
      JSONValue::Object{},
      JSONValue::Array{JSONValue::Array{std::int64_t{1}, std::int64_t{2}}, JSONValue::Object{{"k", "v"}}},
  };
  const std::string streamed = written([](std::FILE* out) {
    cli::JSONStream json(out);
    json.beginArray();
    json.beginObject();
    json.key("a/b");
    json.string("x\"y\n\x1f");
    json.key("empty");
    json.beginArray();
    json.endArray();
    json.key("none");
    json.null();
    json.endObject();
    json.beginObject();
    json.endObject();
    json.beginArray();
    json.beginArray();
    json.number("1");
    json.number("2");
    json.endArray();
    json.beginObject();
    json.key("k");
    json.string("v");
    json.endObject();
    json.endArray();
    json.endArray();
  });
  EXPECT_EQ(streamed, test::text(platform::JSONEncoder{true, false}.encode(value)));
}

// Objects written from a layout come out as those written member by member:
// first in their array and after another, nested deeper, and without keys.
TEST(VantelCLIParts, TheJSONStreamLaysOutElementsAsThePlatformWriter) {
  using platform::JSONValue;
  const JSONValue value =
      JSONValue::Object{{"colors", JSONValue::Array{
                                       JSONValue::Object{{"a/b", "x\"y"}, {"n", nullptr}, {"v", std::int64_t{1}}},
                                       JSONValue::Object{{"a/b", "Caf\u00E9"}, {"n", "\x7F"}, {"v", std::int64_t{2}}},
                                       JSONValue::Array{JSONValue::Object{}, JSONValue::Object{}},
                                   }}};
  const std::string streamed = written([](std::FILE* out) {
    using Value = cli::JSONStream::Value;
    cli::JSONStream json(out);
    json.beginObject();
    json.key("colors");
    json.beginArray();
    static constexpr std::string_view keys[] = {"a/b", "n", "v"};
    const auto layout = json.elementLayout(keys);
    const Value first[] = {{Value::Kind::string, "x\"y"}, {Value::Kind::null, {}}, {Value::Kind::json, "1"}};
    json.element(layout, first);
    const Value second[] = {
        {Value::Kind::string, "Caf\u00E9"}, {Value::Kind::string, "\x7F"}, {Value::Kind::json, "2"}};
    json.element(layout, second);
    json.beginArray();
    const auto empty = json.elementLayout({});
    json.element(empty, {});
    json.element(empty, {});
    json.endArray();
    json.endArray();
    json.endObject();
  });
  EXPECT_EQ(streamed, test::text(platform::JSONEncoder{true, false}.encode(value)));
}

// Objects that end the stream's buffer, or are longer than it, are written
// whole all the same.
TEST(VantelCLIParts, TheJSONStreamWritesElementsAcrossItsBuffer) {
  using platform::JSONValue;
  JSONValue::Array expected;
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back(i == 1500 ? std::string(70000, 'n') : "Colour " + std::to_string(i));
  for (const std::string& name : names) expected.push_back(JSONValue::Object{{"name", name}, {"v", nullptr}});
  const std::string streamed = written([&](std::FILE* out) {
    using Value = cli::JSONStream::Value;
    cli::JSONStream json(out);
    json.beginArray();
    static constexpr std::string_view keys[] = {"name", "v"};
    const auto layout = json.elementLayout(keys);
    for (const std::string& name : names) {
      const Value values[] = {{Value::Kind::string, name}, {Value::Kind::null, {}}};
      json.element(layout, values);
    }
    json.endArray();
  });
  EXPECT_EQ(streamed, test::text(platform::JSONEncoder{true, false}.encode(JSONValue(expected))));
}

// Strings the stream writes as they are, and those it leaves to the
// platform's escaping, come out as the platform writes them.
TEST(VantelCLIParts, TheJSONStreamEscapesStringsAsThePlatformWriter) {
  const std::string texts[] = {"Coral 12", "Caf\u00E9 \u7EA2", "",     "a/b",      "q\"q", "b\\s",      "\x7F",
                               "\xC2\x85", "\u00A0\u00C2",     "\xFF", "\xE7\xBA", "t\tn", "\U0001F600"};
  for (const std::string& text : texts) {
    const std::string streamed = written([&](std::FILE* out) {
      cli::JSONStream json(out);
      json.string(text);
    });
    EXPECT_EQ(streamed, test::text(platform::JSONEncoder{true, false}.encode(platform::JSONValue(text)))) << text;
  }
}

TEST(VantelCLIParts, ColumnWidthsAsTerminalsGiveThem) {
  const struct {
    std::string text;
    std::size_t columns;
  } cases[] = {
      {"Coral", 5},
      {"红梅色", 6},                    // wide ideographs
      {"ＡＢ", 4},                      // fullwidth forms
      {"한글", 4},                      // precomposed Hangul syllables
      {"\u1100\u1161\u11a8", 2},        // the same syllable as jamo: the medial and final ones join
      {"cafe\u0301", 4},                // a combining mark takes no column
      {"\u20dd", 0},                    // nor does an enclosing one
      {"a\u200bb", 2},                  // nor a zero-width space
      {"\xc2\xad", 1},                  // the soft hyphen shows
      {"\U0001F3A8", 2},                // emoji are wide
      {"\u2764", 1},                    // a narrow heart
      {"\u2764\ufe0f", 2},              // made an emoji picture by the selector: as wide as other emoji
      {"\u2600\ufe0f\u2744\ufe0f", 4},  // ☀️ ❄️
      {"\u00e9\ufe0f", 1},              // the selector widens nothing but emoji
      {"1\ufe0f", 1},                   // nor a digit, an emoji only as a keycap
      {"\xff\xfe", 2},                  // each bad byte as its replacement character
      {"tab\there", 7},                 // controls take none (the command line escapes them)
      {"\u00e9\u03a9\u0416", 3},        // other scripts, one each
  };
  for (const auto& c : cases) EXPECT_EQ(platform::unicode::columnWidth(c.text), c.columns) << c.text;
}

}  // namespace
