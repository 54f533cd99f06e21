// The vantel command line, run as a process.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "test_support.hpp"
#include "vantel/core/color/text_formats.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "process.hpp"

using namespace vantel;
using vantel::test::runProcess;

namespace {

const std::string vantelCLI = VANTEL_CLI;
const std::string example = VANTEL_EXAMPLE;
const std::filesystem::path fixtures = VANTEL_FIXTURES_DIR;
const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples";

test::ProcessResult vantel(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
  arguments.insert(arguments.begin(), vantelCLI);
  return runProcess(arguments, environment);
}

// `show --json` must give exactly what the core imports, Lab entries converted.
void expectShowJSONMatchesImport(const std::filesystem::path& file) {
  const auto result = vantel({"show", "--json", file.string()});
  ASSERT_EQ(result.status, 0) << file << ": " << result.err;
  const ImportResult expected =
      PaletteFileService::import(platform::URL::fileURL(file.string()), ImportOptions{.convertLab = true});
  platform::JSONDecoder decoder;
  const auto& root = decoder.parse(test::bytes(result.out));
  const auto name = root.member("name");
  const auto format = root.member("sourceFormat");
  const auto count = root.member("importedCount");
  const auto colors = root.member("colors");
  EXPECT_EQ(name.string(), expected.palette.name) << file;
  EXPECT_EQ(format.string(), expected.sourceFormat) << file;
  EXPECT_EQ(count.int64(), expected.importedCount) << file;
  ASSERT_EQ(colors.count(), expected.palette.colors.size()) << file;
  std::size_t i = 0;
  colors.forEachElement([&](const platform::JSONNode& color) {
    const PaletteColor& want = expected.palette.colors[i++];
    const auto colorName = color.member("name");
    const auto hex = color.member("hex");
    const auto opacity = color.member("opacity");
    const auto space = color.member("colorSpace");
    if (want.name) {
      EXPECT_EQ(colorName.string(), *want.name) << file;
    } else {
      EXPECT_TRUE(colorName.isNull()) << file;
    }
    EXPECT_EQ(hex.string(), want.hex) << file;
    EXPECT_EQ(opacity.number(), want.opacity) << file;
    EXPECT_EQ(space.string(), want.colorSpace.rawValue()) << file;
  });
}

TEST(VantelCLI, ShowJSONOfFixturesAndExamples) {
  expectShowJSONMatchesImport(example);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures))
    if (entry.is_regular_file() && PaletteFileService::canImport(entry.path().extension().string().substr(1)) &&
        !entry.path().filename().string().starts_with("not-"))
      expectShowJSONMatchesImport(entry.path());
}

TEST(VantelCLI, ShowJSONOfEverySharedSample) {
  VANTEL_REQUIRE_PATH(samples);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(samples)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || extension.empty() || !PaletteFileService::canImport(extension.substr(1))) continue;
    if (entry.path().filename().string().starts_with("not-")) {
      const auto result = vantel({"show", "--json", entry.path().string()});
      EXPECT_EQ(result.status, 1) << entry.path();
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_NE(result.err.find(entry.path().string()), std::string::npos) << result.err;
    } else {
      expectShowJSONMatchesImport(entry.path());
    }
  }
}

TEST(VantelCLI, ShowPrintsOneLinePerColour) {
  const auto result = vantel({"show", example}, {"COLORTERM=truecolor", "NO_COLOR"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Name: Warm Sunset\nSource format: color-palette\nColors: 3\n"
            "1  Coral     #FF5733  1     srgb\n"
            "2            #FFC300  0.85  displayP3\n"
            "3  Deep Red  #900C3F  0.5   genericRGB\n");  // not a terminal: no colour blocks
}

// Bytes a terminal obeys: C0 but the line ends, DEL, and C1 (C2 80 to C2 9F).
bool holdsTerminalControls(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
  }
  return false;
}

TEST(VantelCLI, ControlCharactersInNamesAndFileNamesPrintEscaped) {
  test::TemporaryFolder folder;
  const std::string file = folder.file("hostile.color-palette");
  test::writeText(
      file, R"({"name": "\u001b]0;retitled\u0007\u001b[2J", "version": 1, "colors": [)"
            R"({"name": "Red\nColors: 99", "hex": "#FF0000", "opacity": 1, "colorSpace": "srgb"},)"
            R"({"name": "\u009b31mC1\u007f\tTab \u00e9", "hex": "#00FF00", "opacity": 1, "colorSpace": "srgb"}]})");
  const auto shown = vantel({"show", file}, {"NO_COLOR"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "Name: \\x1b]0;retitled\\x07\\x1b[2J\nSource format: color-palette\nColors: 2\n"
            "1  Red\\nColors: 99         #FF0000  1  srgb\n"
            "2  \\u009b31mC1\\x7f\\tTab \u00e9  #00FF00  1  srgb\n");
  const auto json = vantel({"show", "--json", file});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_FALSE(holdsTerminalControls(json.out)) << json.out;
  EXPECT_NE(json.out.find(R"("\u009b31mC1\u007f\tTab )"), std::string::npos) << json.out;

  const std::string unreadable = folder.file("gone\x1b[2J\n.color-palette");
  const auto failed = vantel({"show", unreadable});
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(holdsTerminalControls(failed.err)) << failed.err;
  EXPECT_NE(failed.err.find("gone\\x1b[2J\\n.color-palette"), std::string::npos) << failed.err;
}

TEST(VantelCLI, ShowStartsLinesWithColourBlocksOnATrueColourTerminal) {
  if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "script(1) is not installed to make a terminal";
  const std::string command = vantelCLI + " show " + example;
  const auto coloured =
      runProcess({"/usr/bin/script", "-qec", command, "/dev/null"}, {"COLORTERM=truecolor", "NO_COLOR"});
  ASSERT_EQ(coloured.status, 0) << coloured.err;
  EXPECT_NE(coloured.out.find("\x1b[48;2;255;87;51m  \x1b[0m 1  Coral"), std::string::npos) << coloured.out;
  const auto plain =
      runProcess({"/usr/bin/script", "-qec", command, "/dev/null"}, {"COLORTERM=truecolor", "NO_COLOR=1"});
  EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << plain.out;
  const auto noTrueColour = runProcess({"/usr/bin/script", "-qec", command, "/dev/null"}, {"COLORTERM", "NO_COLOR"});
  EXPECT_EQ(noTrueColour.out.find('\x1b'), std::string::npos) << noTrueColour.out;
}

TEST(VantelCLI, ColorsMatchTheCoreFormats) {
  const Palette palette = PaletteFileService::load(platform::URL::fileURL(example));
  const std::pair<const char*, std::function<std::string(const PaletteColor&, std::size_t)>> formats[] = {
      {"hex", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHex(c); }},
      {"hex-alpha", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHex(c, true); }},
      {"rgb", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatRGB(c); }},
      {"rgba", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatRGBA(c); }},
      {"hsl", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatHSL(c); }},
      {"oklch", [](const PaletteColor& c, std::size_t) { return ColorEngine::formatOKLCH(c); }},
      {"css-var", [](const PaletteColor& c,
                     std::size_t i) { return ColorEngine::formatCSSVariable(c, "brand-" + std::to_string(i)); }},
  };
  for (const auto& [format, make] : formats) {
    std::string expected;
    for (std::size_t i = 0; i < palette.colors.size(); ++i) expected += make(palette.colors[i], i + 1) + "\n";
    const auto result = vantel({"colors", example, "--format", format, "--name", "brand"});
    ASSERT_EQ(result.status, 0) << format << ": " << result.err;
    EXPECT_EQ(result.out, expected) << format;
  }
  EXPECT_EQ(vantel({"colors", example}).out, "#FF5733\n#FFC300\n#900C3F\n");
  EXPECT_EQ(vantel({"colors", example, "--format", "css-var"}).out.substr(0, 20), "--color-1: #FF5733;\n");
}

TEST(VantelCLI, ColorJSON) {
  const struct {
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      {{"#FF8000", "--opacity", "0.5"},
       R"x({"input":"#FF8000","hex":"#FF8000","opacity":0.5,"fingerprint":"#ff8000|0.500","hexAlpha":"#FF800080",)x"
       R"x("rgb":"rgb(255,128,0)","rgba":"rgba(255,128,0,0.50)","hsl":"hsl(30 100% 50%)","oklch":"oklch(0.73 0.19 53)",)x"
       R"x("cssVariable":"--primary-color: #FF8000;"})x"},
      {{"abc", "--opacity", "nan", "--space", "displayP3"},
       R"x({"input":"abc","hex":"#AABBCC","opacity":0,"fingerprint":"#aabbcc|0.000","hexAlpha":"#AABBCC00",)x"
       R"x("rgb":"rgb(170,187,204)","rgba":"rgba(170,187,204,0.00)","hsl":"hsl(210 25% 73%)",)x"
       R"x("oklch":"oklch(0.78 0.03 248)","cssVariable":"--primary-color: #AABBCC;"})x"},
      {{"#FF7F80", "--opacity", "1.7"},
       R"x({"input":"#FF7F80","hex":"#FF7F80","opacity":1,"fingerprint":"#ff7f80|1.000","hexAlpha":"#FF7F80FF",)x"
       R"x("rgb":"rgb(255,127,128)","rgba":"rgba(255,127,128,1.00)","hsl":"hsl(-0 100% 75%)",)x"
       R"x("oklch":"oklch(0.74 0.16 21)","cssVariable":"--primary-color: #FF7F80;"})x"},
      {{"zzz"},
       R"x({"input":"zzz","hex":"#000000","opacity":1,"fingerprint":"#000000|1.000","hexAlpha":"#000000FF",)x"
       R"x("rgb":"rgb(0,0,0)","rgba":"rgba(0,0,0,1.00)","hsl":"hsl(0 0% 0%)","oklch":"oklch(0.00 0.00 0)",)x"
       R"x("cssVariable":"--primary-color: #000000;"})x"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"color", "--json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto result = vantel(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string compact;
    bool inString = false;
    for (std::size_t i = 0; i < result.out.size(); ++i) {
      const char ch = result.out[i];
      if (ch == '"' && (i == 0 || result.out[i - 1] != '\\')) inString = !inString;
      if (inString || (ch != ' ' && ch != '\n')) compact += ch;
    }
    EXPECT_EQ(compact, c.expected);
  }
  const auto plain = vantel({"color", "#abc"});
  EXPECT_NE(plain.out.find("hex: #AABBCC\n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("cssVariable: --primary-color: #AABBCC;\n"), std::string::npos);
}

TEST(VantelCLI, ConvertAndMergeWriteDocuments) {
  test::TemporaryFolder folder;
  const std::string ase = (fixtures / "ase" / "sampler_rgb-gray_group.ase").string();
  const std::string out = folder.file("out.color-palette");
  auto result = vantel({"convert", ase, "-o", out});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PaletteFileService::load(platform::URL::fileURL(out)).colors.size(), 5u);

  const std::string merged = folder.file("merged.color-palette");
  result = vantel({"merge", example, ase, ase, "-o", merged});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PaletteFileService::load(platform::URL::fileURL(merged)).colors.size(), 13u);
  result = vantel({"merge", example, ase, ase, "-o", merged, "--remove-duplicates", "--force"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Palette deduplicated = PaletteFileService::load(platform::URL::fileURL(merged));
  EXPECT_EQ(deduplicated.colors.size(), 8u);  // the second copy adds nothing the first did not
  EXPECT_EQ(deduplicated.name, "Warm Sunset");
  EXPECT_EQ(folder.listing(), "merged.color-palette\nout.color-palette\n");
}

TEST(VantelCLI, InputsThatAreNoRegularFileFailAtOnce) {
  test::TemporaryFolder folder;
  const std::string fifo = folder.file("fifo.ase");  // no writer: a plain open would wait for ever
  ::mkfifo(fifo.c_str(), 0644);
  const std::string zero = folder.file("zero.color-palette");  // no end
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string output = folder.file("out.color-palette");
  const std::vector<std::string> cases[] = {
      {"show", fifo}, {"show", zero}, {"colors", zero}, {"merge", example, fifo, "-o", output}};
  for (const auto& arguments : cases) {
    const auto result = vantel(arguments);
    EXPECT_EQ(result.status, 1) << arguments[1];
    EXPECT_NE(result.err.find("couldn't be opened because it is not a regular file."), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(VantelCLI, ForceReplacesThroughLinksAndRefusesWhatIsNoRegularFile) {
  const std::string ase = (fixtures / "ase" / "sampler_rgb-gray_group.ase").string();
  {
    test::TemporaryFolder folder;
    const std::string target = folder.file("palette.color-palette");
    test::writeText(target, "old");
    const std::string link = folder.file("link.color-palette");
    std::filesystem::create_symlink("palette.color-palette", link);
    EXPECT_EQ(vantel({"convert", ase, "-o", link}).status, 1);  // the link's target exists
    const auto result = vantel({"convert", ase, "-o", link, "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "palette.color-palette");
    EXPECT_EQ(PaletteFileService::load(platform::URL::fileURL(target)).colors.size(), 5u);
    EXPECT_EQ(folder.listing(), "link.color-palette\npalette.color-palette\n");
  }
  const struct {
    const char* what;
    int (*make)(const char* path);
  } nodes[] = {
      {"FIFO", [](const char* path) { return ::mkfifo(path, 0644); }},
      {"folder", [](const char* path) { return ::mkdir(path, 0755); }},
      {"device", [](const char* path) { return ::mknod(path, S_IFCHR | 0644, ::makedev(1, 3)); }},  // needs root
  };
  for (const auto& node : nodes) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("node.color-palette");
    if (node.make(path.c_str()) != 0) continue;
    struct stat before {};
    ::lstat(path.c_str(), &before);
    for (const char* command : {"convert", "merge"}) {
      std::vector<std::string> arguments{command, ase, "-o", path, "--force"};
      if (std::string(command) == "merge") arguments.insert(arguments.begin() + 2, example);
      const auto result = vantel(arguments);
      EXPECT_EQ(result.status, 1) << node.what;
      EXPECT_NE(result.err.find("couldn't be saved because it is not a regular file."), std::string::npos)
          << result.err;
      struct stat after {};
      ::lstat(path.c_str(), &after);
      EXPECT_EQ(after.st_mode, before.st_mode) << node.what;
      EXPECT_EQ(after.st_rdev, before.st_rdev) << node.what;
      EXPECT_EQ(folder.listing(), "node.color-palette\n") << node.what;
    }
  }
}

TEST(VantelCLI, OutputNamesOf250BytesSave) {
  test::TemporaryFolder folder;
  const std::string name = std::string(250 - 14, 'p') + ".color-palette";
  const std::string output = folder.file(name);
  auto result = vantel({"convert", example, "-o", output});
  ASSERT_EQ(result.status, 0) << result.err;
  result = vantel({"convert", example, "-o", output, "--force"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PaletteFileService::load(platform::URL::fileURL(output)).name, "Warm Sunset");
  EXPECT_EQ(folder.listing(), name + "\n");
}

TEST(VantelCLI, FailuresGiveTheirStatusAndOneMessage) {
  test::TemporaryFolder folder;
  const std::string corrupt = folder.file("corrupt.color-palette");
  test::writeText(corrupt, R"({"name": "N", "version": 1.5, "colors": []})");
  const std::string existing = folder.file("existing.color-palette");
  test::writeText(existing, "keep");
  const std::string unsupported = folder.file("palette.txt");
  test::writeText(unsupported, "GIMP Palette\n");
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{}, 2, "subcommand"},
      {{"show"}, 2, "FILE"},
      {{"frobnicate"}, 2, "vantel: "},
      {{"colors", example, "--format", "cmyk"}, 2, "cmyk"},
      {{"color", "#fff", "--opacity", "half"}, 2, "half"},
      {{"color", "#fff", "--space", "DisplayP3"}, 2, "DisplayP3"},
      {{"show", folder.file("missing.ase")}, 1, "no such file"},
      {{"show", unsupported}, 1, "not a supported palette file"},
      {{"show", folder.file("noextension")}, 1, "not a supported palette file"},
      {{"show", corrupt}, 1, "version"},
      {{"convert", example, "-o", existing}, 1, "already exists"},
      {{"merge", example, corrupt, "-o", folder.file("new.color-palette")}, 1, corrupt},
      {{"convert", corrupt, "-o", folder.file("new.color-palette")}, 1, corrupt},
  };
  for (const auto& c : cases) {
    const auto result = vantel(c.arguments);
    const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(result.status, c.status) << what << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << what << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with("vantel: ")) << result.err;
    if (c.status == 1) {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(result.out, "") << what;
  }
  EXPECT_EQ(test::readText(existing), "keep");
  EXPECT_EQ(folder.listing(), "corrupt.color-palette\nexisting.color-palette\npalette.txt\n");
  for (const char* command : {"show", "convert", "merge", "colors", "color", "formats"}) {
    const auto help = vantel({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find("Usage:"), std::string::npos) << command;
  }
}

TEST(VantelCLI, SameUnderADecimalCommaLocale) {
  const std::vector<std::vector<std::string>> runs = {{"show", "--json", example},
                                                      {"colors", example, "--format", "rgba"},
                                                      {"color", "#FF8000", "--opacity", "0.25"},
                                                      {"show", example}};
  for (const auto& arguments : runs) {
    const auto plain = vantel(arguments, {"LC_ALL=C"});
    const auto german = vantel(arguments, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"});
    EXPECT_EQ(plain.out, german.out) << arguments.front();
    EXPECT_EQ(plain.status, german.status);
  }
}

TEST(VantelCLI, Formats) {
  EXPECT_EQ(vantel({"formats"}).out,
            "json\tJSON\tjson\ncss\tCSS\tcss\nscss\tSCSS\tscss\ntailwind\tTailwind\tjs\nswift\tSwift\tswift\n"
            "androidXML\tAndroid XML\txml\n");
}

}  // namespace
