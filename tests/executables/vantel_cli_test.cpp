// The vantel command line, run as a process.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/test_support.hpp"
#include "vantel/core/color/color_components.hpp"
#include "vantel/core/color/color_models.hpp"
#include "vantel/core/color/text_formats.hpp"
#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/version.hpp"
#include "vantel/core/documents/palette_export.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/core/exporters/exporter.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/unicode/display_width.hpp"
#include "tests/executables/process.hpp"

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

// The text as one word of a POSIX shell command.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A shell command line, for pipes and redirections.
test::ProcessResult shell(const std::string& command, std::vector<std::string> environment = {}) {
  return runProcess({"/bin/sh", "-c", command}, environment);
}

// The command run on a pseudo-terminal by script(1); its output without the
// terminal's carriage returns.
test::ProcessResult onTerminal(const std::string& command, std::vector<std::string> environment) {
  auto result = runProcess({"/usr/bin/script", "-qec", command, "/dev/null"}, environment);
  std::erase(result.out, '\r');
  return result;
}

std::string shortest(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Opacities of colour lists were 32-bit floats in the file; the command line
// prints them at that precision.
bool storesFloats(const std::string& sourceFormat) { return sourceFormat == "CLR"; }

// `show --json` must give exactly what the core imports, Lab entries converted.
void expectShowJSONMatchesImport(const std::filesystem::path& file) {
  const auto result = vantel({"show", "--json", file.string()});
  ASSERT_EQ(result.status, 0) << file << ": " << result.err;
  const ImportResult expected =
      PaletteFileService::import(platform::URL::fileURL(file.string()), ImportOptions{.convertLab = true});
  platform::JSONDecoder decoder;
  const auto& root = decoder.parse(test::bytes(result.out));
  EXPECT_EQ(root.member("file").string(), file.string());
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
    if (storesFloats(expected.sourceFormat)) {
      EXPECT_EQ(static_cast<float>(opacity.number()), static_cast<float>(want.opacity)) << file;
    } else {
      EXPECT_EQ(opacity.number(), want.opacity) << file;
    }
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

TEST(VantelCLI, ColourBlocksFollowTheTerminalTheEnvironmentAndTheChoice) {
  if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "script(1) is not installed to make a terminal";
  const std::string trueColour = "\x1b[48;2;255;87;51m  \x1b[0m 1  Coral";
  const std::string palette256 = "\x1b[48;5;203m  \x1b[0m 1  Coral";  // the cube's (5, 1, 1) for #FF5733
  const struct {
    bool terminal;
    std::string options;
    std::vector<std::string> environment;
    std::string expected;  // empty: no escape codes at all
  } cases[] = {
      {true, "", {"COLORTERM=truecolor"}, trueColour},
      {true, "", {"COLORTERM=24bit"}, trueColour},
      {true, "", {"COLORTERM"}, palette256},
      {true, "", {"COLORTERM=truecolor", "NO_COLOR=1"}, ""},
      {true, "", {"COLORTERM", "NO_COLOR="}, palette256},  // an empty NO_COLOR asks for nothing
      {true, "", {"COLORTERM=truecolor", "TERM=dumb"}, ""},
      {true, "--color=never", {"COLORTERM=truecolor"}, ""},
      {true, "--color=always", {"COLORTERM=truecolor", "NO_COLOR=1", "TERM=dumb"}, trueColour},
      {false, "", {"COLORTERM=truecolor"}, ""},
      {false, "--color always", {"COLORTERM"}, palette256},
  };
  for (const auto& c : cases) {
    std::vector<std::string> environment{"TERM=xterm-256color", "NO_COLOR"};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    const std::string command = vantelCLI + " show " + c.options + " " + quoted(example);
    const auto result = c.terminal ? onTerminal(command, environment) : shell(command, environment);
    const std::string what = (c.terminal ? "terminal " : "pipe ") + c.options + " " + c.environment.back();
    ASSERT_EQ(result.status, 0) << what << ": " << result.err;
    if (c.expected.empty()) {
      EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << what << ": " << result.out;
    } else {
      EXPECT_NE(result.out.find("\n" + c.expected), std::string::npos) << what << ": " << result.out;
    }
  }
}

// The example's colours (Coral #FF5733, #FFC300 at 0.85, Deep Red #900C3F
// at 0.5) in each text format, as a stylesheet would hold them.
TEST(VantelCLI, ColorsInEveryTextFormat) {
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"hex", "#FF5733\n#FFC300\n#900C3F\n"},
      {"hex-alpha", "#FF5733FF\n#FFC300D9\n#900C3F80\n"},
      {"rgb", "rgb(255,87,51)\nrgb(255,195,0)\nrgb(144,12,63)\n"},
      {"rgba", "rgba(255,87,51,1.00)\nrgba(255,195,0,0.85)\nrgba(144,12,63,0.50)\n"},
      {"hsl", "hsl(11 100% 60%)\nhsl(46 100% 50%)\nhsl(-23 85% 31%)\n"},
      {"oklch", "oklch(0.68 0.21 34)\noklch(0.85 0.17 86)\noklch(0.42 0.16 7)\n"},
      {"css-var", "--brand-1: #FF5733;\n--brand-2: #FFC300;\n--brand-3: #900C3F;\n"},
  };
  for (const auto& c : cases) {
    const auto result = vantel({"colors", example, "--format", c.format, "--name", "brand"});
    ASSERT_EQ(result.status, 0) << c.format << ": " << result.err;
    EXPECT_EQ(result.out, c.text) << c.format;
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
      {{"hsl(30 100% 50% / 0.5)"},
       R"x({"input":"hsl(30 100% 50% \/ 0.5)","hex":"#FF8000","opacity":0.5,"fingerprint":"#ff8000|0.500",)x"
       R"x("hexAlpha":"#FF800080","rgb":"rgb(255,128,0)","rgba":"rgba(255,128,0,0.50)","hsl":"hsl(30 100% 50%)",)x"
       R"x("oklch":"oklch(0.73 0.19 53)","cssVariable":"--primary-color: #FF8000;"})x"},
      {{"black"},
       R"x({"input":"black","hex":"#000000","opacity":1,"fingerprint":"#000000|1.000","hexAlpha":"#000000FF",)x"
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
  const std::string unsupported = folder.file("palette.doc");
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
  EXPECT_EQ(folder.listing(), "corrupt.color-palette\nexisting.color-palette\npalette.doc\n");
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

// One line per export format, in the core's order: id, name, extension.
TEST(VantelCLI, FormatsListsTheCoreExportFormats) {
  std::string expected;
  for (const ExportFormat format : ExportFormat::allCases)
    expected += std::string(format.id()) + "\t" + std::string(format.displayName()) + "\t" +
                std::string(format.fileExtension()) + "\n";
  EXPECT_EQ(vantel({"formats"}).out, expected);
}

TEST(VantelCLI, ColourTextsAsPeopleTypeThem) {
  const struct {
    std::string text;
    std::string hex;
    std::string opacity;
  } colours[] = {
      // CSS names, in any case, and transparent
      {"red", "#FF0000", "1"},
      {"RebeccaPurple", "#663399", "1"},
      {"  navy\n", "#000080", "1"},
      {"grey", "#808080", "1"},
      {"lightgoldenrodyellow", "#FAFAD2", "1"},
      {"transparent", "#000000", "0"},
      // hex: CSS's four forms, with alpha in two; then what the hex rules take
      {"#f80", "#FF8800", "1"},
      {"#F80C", "#FF8800", "0.8"},
      {"#ff800080", "#FF8000", shortest(128 / 255.0)},
      {"ff8000", "#FF8000", "1"},
      {"abc", "#AABBCC", "1"},
      {"##F#F#F", "#FFFFFF", "1"},
      {"#FF8000ZZ", "#FF8000", "1"},
      {"\u00a0#0a0B0c\u2029", "#0A0B0C", "1"},
      // rgb(): commas or spaces, numbers or percentages, / alpha, none, clamping
      {"rgb(255,128,0)", "#FF8000", "1"},
      {"rgba(255, 128, 0, 0.5)", "#FF8000", "0.5"},
      {"rgb(100% 50% 0% / 25%)", "#FF8000", "0.25"},
      {"rgb(255 none 0)", "#FF0000", "1"},
      {"RGB(300 -5 127.5 / 2)", "#FF0080", "1"},
      {"rgb(1e2 0 0)", "#640000", "1"},
      {"rgba(0 0 255 / none)", "#0000FF", "0"},
      // hsl(): the angle units, negative hues, none
      {"hsl(30 100% 50%)", "#FF8000", "1"},
      {"hsla(30deg, 100%, 50%, 0.5)", "#FF8000", "0.5"},
      {"hsl(0.5turn 100% 50% / 50%)", "#00FFFF", "0.5"},
      {"hsl(200grad 100% 50%)", "#00FFFF", "1"},
      {"hsl(3.14159265rad 100% 50%)", "#00FFFF", "1"},
      {"hsl(-90 100 50)", "#8000FF", "1"},
      {"hsl(none 0% 50%)", "#808080", "1"},
      // oklch(): numbers or percentages (100% chroma is 0.4), none, mapped into sRGB as CSS maps it
      {"oklch(1 0 0)", "#FFFFFF", "1"},
      {"oklch(0% 0 none)", "#000000", "1"},
      {"oklch(62.8% 0.2577 29.23 / 0.5)", "#FF0000", "0.5"},
      {"oklch(73.19% 46.45% 52.98deg)", "#FF8000", "1"},
      {"oklch(0.7 0.5 140)", "#14C000", "1"},  // chroma lost at the same lightness, not each channel clipped
      {"oklch(0 1e10 30)", "#000000", "1"},
      // CSS Color 4's other forms
      {"lab(50% 40 30)", "#BB5846", "1"},
      {"color(display-p3 1 0 0)", "#FF0B0C", "1"},
      {"rgb(1e999 0 0)", "#FF0000", "1"},
  };
  for (const auto& c : colours) {
    const auto result = vantel({"color", "--json", c.text});
    ASSERT_EQ(result.status, 0) << c.text << ": " << result.err;
    platform::JSONDecoder decoder;
    const auto& root = decoder.parse(test::bytes(result.out));
    EXPECT_EQ(root.member("hex").string(), c.hex) << c.text;
    EXPECT_EQ(shortest(root.member("opacity").number()), c.opacity) << c.text;
  }
  // --opacity wins over the text's alpha.
  const auto overridden = vantel({"color", "#FF800080", "--opacity", "0.25"});
  EXPECT_NE(overridden.out.find("hexAlpha: #FF800040\n"), std::string::npos) << overridden.out;

  const std::string notColours[] = {
      "zzz",
      "#GGG",
      "",
      "#F8",
      "#12345",
      "bad colour",
      "rgb(255,0,0",
      "rgb(255, 0 0)",
      "rgb(255 0 0 0)",
      "rgb(255 0)",
      "rgb(1. 2 3)",
      "rgb(50% 0 0,)",
      "rgb(none, 0, 0)",
      "rgb(1 2 3 / 4 / 5)",
      "rgb(nan 0 0)",
      "hsl(30, 100, 50)",
      "hsl(30% 100% 50%)",
      "oklch(0.5, 0.1, 30)",
      "oklch(0.5 0.1 30px)",
      "lab(50, 20, 30)",
      "#\uff11\uff12\uff13\uff14\uff15\uff16",
      "red\x1b[2J",
  };
  for (const std::string& text : notColours) {
    const auto result = vantel({"color", text});
    EXPECT_EQ(result.status, 1) << text;
    EXPECT_EQ(result.out, "") << text;
    if (text.find('\x1b') == std::string::npos) {
      EXPECT_EQ(result.err, "vantel: not a colour: " + text + "\n") << text;
    } else {
      EXPECT_EQ(result.err, "vantel: not a colour: red\\x1b[2J\n");  // the terminal is not told to clear
    }
  }
}

// hsl() and oklch() read back the engine's own conversions of every hex
// colour here, at full precision, to the same hex text.
TEST(VantelCLI, HSLAndOKLCHTextsReadBackTheEnginesConversions) {
  for (const char* hex : {"#FF8000", "#3366CC", "#00FF00", "#FF00FF", "#FF7F80", "#123456", "#FEDCBA", "#808080",
                          "#000000", "#FFFFFF", "#0000FF", "#01FE02"}) {
    const auto rgba = ColorEngine::rgbaComponents(hex, 1);
    ASSERT_TRUE(rgba);
    const auto hsl = ColorEngine::hsl(*rgba);
    const auto oklch = ColorEngine::oklch(*rgba);
    for (const std::string& text :
         {"hsl(" + shortest(hsl.h) + " " + shortest(hsl.s) + "% " + shortest(hsl.l) + "%)",
          "oklch(" + shortest(oklch.l) + " " + shortest(oklch.c) + " " + shortest(oklch.h) + ")"}) {
      const auto result = vantel({"color", text});
      ASSERT_EQ(result.status, 0) << text << ": " << result.err;
      EXPECT_NE(result.out.find(std::string("\nhex: ") + hex + "\n"), std::string::npos) << text << "\n" << result.out;
    }
  }
}

TEST(VantelCLI, SeveralFilesWithOneFailing) {
  test::TemporaryFolder folder;
  const std::string missing = folder.file("missing.ase");
  const std::string ase = (fixtures / "ase" / "sampler_rgb-gray_group.ase").string();
  const std::vector<std::string> files{example, missing, ase};
  auto withFiles = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), files.begin(), files.end());
    return vantel(arguments);
  };

  const auto text = withFiles({"show"});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(std::count(text.err.begin(), text.err.end(), '\n'), 1) << text.err;
  EXPECT_TRUE(text.err.starts_with("vantel: " + missing + ": ")) << text.err;
  EXPECT_TRUE(text.out.starts_with("==> " + example + " <==\nName: Warm Sunset\n")) << text.out;
  EXPECT_NE(text.out.find("3  Deep Red  #900C3F  0.5   genericRGB\n\n==> " + ase + " <==\nName: sampler"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(text.out.find(missing), std::string::npos);

  const auto json = withFiles({"show", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(std::count(json.err.begin(), json.err.end(), '\n'), 1) << json.err;
  platform::JSONDecoder decoder;
  const auto& array = decoder.parse(test::bytes(json.out));
  ASSERT_EQ(array.count(), 2u) << json.out;
  std::vector<std::string> shown;
  array.forEachElement([&](const platform::JSONNode& palette) { shown.emplace_back(palette.member("file").string()); });
  EXPECT_EQ(shown, (std::vector<std::string>{example, ase}));

  const auto colours = withFiles({"colors"});
  EXPECT_EQ(colours.status, 1);
  EXPECT_EQ(colours.out, "==> " + example + " <==\n#FF5733\n#FFC300\n#900C3F\n\n==> " + ase +
                             " <==\n#FFFFFF\n#C80032\n#FFF4BF\n#F1F1F1\n#F1A321\n");

  // Every file failing still gives valid JSON; all good gives status 0.
  const auto none = vantel({"show", "--json", missing, missing});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "[]\n");
  EXPECT_EQ(vantel({"colors", example, ase}).status, 0);
}

TEST(VantelCLI, StandardInputBothWays) {
  const std::filesystem::path inputs[] = {
      fixtures / "ase" / "sampler_rgb-gray_group.ase",               // ASEF
      fixtures / "clr" / "keyed_swiftgen_rgb-srgb-white-alpha.clr",  // bplist00
      fixtures / "clr" / "ts_ibm-colors_device-rgb.clr",             // streamtyped
      example,                                                       // JSON
      fixtures / "pal" / "pico-8_jasc_crlf.pal",                     // JASC-PAL
      fixtures / "pal" / "sweetie-16_riff.pal",                      // RIFF....PAL
      fixtures / "acb" / "synthetic_lab-book_spot.acb",              // 8BCB
      fixtures / "txt" / "pico-8_paintnet.txt",                      // Paint.NET's header
  };
  for (const auto& file : inputs) {
    const ImportResult expected =
        PaletteFileService::import(platform::URL::fileURL(file.string()), ImportOptions{.convertLab = true});
    // Through a pipe, which cannot be measured or reread.
    const auto result = shell("cat " + quoted(file.string()) + " | " + vantelCLI + " show --json -");
    ASSERT_EQ(result.status, 0) << file << ": " << result.err;
    platform::JSONDecoder decoder;
    const auto& root = decoder.parse(test::bytes(result.out));
    EXPECT_EQ(root.member("file").string(), "-");
    EXPECT_EQ(root.member("sourceFormat").string(), expected.sourceFormat) << file;
    EXPECT_EQ(root.member("colors").count(), expected.palette.colors.size()) << file;
  }
  const std::string ase = quoted(inputs[0].string());
  auto fromStandardInput = [&](const std::string& arguments, const std::string& input) {
    return shell(vantelCLI + " " + arguments + " < " + input);
  };
  EXPECT_EQ(fromStandardInput("colors --from ase -", ase).out, "#FFFFFF\n#C80032\n#FFF4BF\n#F1F1F1\n#F1A321\n");
  EXPECT_NE(fromStandardInput("show - --json", ase).out.find("\"name\" : \"stdin\""), std::string::npos);
  // A hex palette has no signature: --from names it.
  const std::string hex = quoted((fixtures / "hex" / "pico-8_lospec.hex").string());
  EXPECT_EQ(fromStandardInput("colors --from hex -", hex).out.substr(0, 16), "#000000\n#1D2B53\n");
  EXPECT_EQ(fromStandardInput("colors -", hex).status, 1);

  const struct {
    std::string arguments;
    std::string input;
    int status;
    std::string message;
  } failures[] = {
      {"show -", "/dev/null", 1, "vantel: standard input: cannot tell the palette format from the content"},
      {"show --from clr -", ase, 1, "vantel: standard input: "},
      {"show --from gif -", ase, 2, "vantel: --from takes an extension"},
      {"show --from ase " + ase, "/dev/null", 2, "vantel: --from names the format of standard input"},
      {"show - -", ase, 2, "vantel: standard input (-) can be read only once"},
      {"convert " + ase + " -o -", "/dev/null", 2, "vantel: standard output has no extension"},
  };
  for (const auto& c : failures) {
    const auto result = fromStandardInput(c.arguments, c.input);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_TRUE(result.err.starts_with(c.message)) << c.arguments << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.arguments;
  }
  // Standard input is read up to the import bound (256 MiB), no further.
  const auto flood = shell("head -c 300000000 /dev/zero | " + vantelCLI + " show --from ase -");
  EXPECT_EQ(flood.status, 1);
  EXPECT_EQ(flood.err, "vantel: standard input: more than 256 MiB, too large to import\n");

  // -o - writes the document to standard output, the same bytes the core
  // encodes, and no status line.
  const auto converted = vantel({"convert", example, "-o", "-", "--format", "color-palette"});
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.out,
            test::text(PaletteFileService::encode(PaletteFileService::load(platform::URL::fileURL(example)))));
  EXPECT_EQ(converted.err, "");
  test::TemporaryFolder folder;
  const auto fromInput = fromStandardInput("convert - -o " + quoted(folder.file("in.color-palette")), ase);
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(PaletteFileService::load(platform::URL::fileURL(folder.file("in.color-palette"))).name, "stdin");
}
TEST(VantelCLI, AnUnknownCommandIsNamedWithTheNearest) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"shwo", "f.ase"}, "vantel: 'shwo' is not a vantel command; did you mean 'show'?\n"},
      {{"colour", "#fff"}, "vantel: 'colour' is not a vantel command; did you mean 'color'?\n"},
      {{"colrs", "f.ase"}, "vantel: 'colrs' is not a vantel command; did you mean 'colors'?\n"},
      {{"exprot"}, "vantel: 'exprot' is not a vantel command; did you mean 'export'?\n"},
      {{"help", "covnert"}, "vantel: 'covnert' is not a vantel command; did you mean 'convert'?\n"},
      {{"foo"},
       "vantel: 'foo' is not a vantel command (commands: show, colors, export, convert, merge, color, formats, "
       "help)\n"},
  };
  for (const auto& c : cases) {
    const auto result = vantel(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments[0];
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(VantelCLI, HelpOfEachCommandEndsWithExamplesAndExitStatuses) {
  const std::string statuses =
      "Exit status:\n"
      "  0  success\n"
      "  1  a file could not be read, imported or written (the other files still ran)\n"
      "  2  a usage error\n";
  for (const char* command : {"show", "colors", "export", "convert", "merge", "color", "formats"}) {
    const auto help = vantel({"help", command});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out, vantel({command, "--help"}).out) << command;
    EXPECT_NE(help.out.find(std::string("Usage: vantel ") + command), std::string::npos) << help.out;
    const auto examples = help.out.find("\nExamples:\n  vantel ");
    ASSERT_NE(examples, std::string::npos) << help.out;
    const std::string rest = help.out.substr(examples);
    EXPECT_GE(std::count(rest.begin(), rest.end(), '\n') - 6, 2) << command << ": two or three examples";
    EXPECT_TRUE(help.out.ends_with(statuses)) << help.out;
  }
  EXPECT_EQ(vantel({"help"}).out, vantel({"--help"}).out);
  EXPECT_TRUE(vantel({"--help"}).out.ends_with(statuses));
  EXPECT_EQ(vantel({"help", "show", "colors"}).status, 2);
  EXPECT_EQ(vantel({"--version"}).out, std::string("vantel ") + vantel::version + "\n");
}

TEST(VantelCLI, OpacitiesAtThePrecisionTheFileStored) {
  // The colour list holds the float nearest 0.8: it prints as 0.8.
  const std::string list = (fixtures / "clr" / "keyed_swiftgen_rgb-srgb-white-alpha.clr").string();
  EXPECT_NE(vantel({"show", list}).out.find("4  private          #FFFFFF  0.8  srgb\n"), std::string::npos);
  EXPECT_NE(vantel({"show", "--json", list}).out.find("\"opacity\" : 0.8,"), std::string::npos);
  // A document holds doubles: the same number prints as it stands there.
  test::TemporaryFolder folder;
  const std::string document = folder.file("floats.color-palette");
  test::writeText(document, R"({"name": "F", "version": 1, "colors": [
      {"hex": "#FFFFFF", "opacity": 0.800000011920929, "colorSpace": "srgb"},
      {"hex": "#000000", "opacity": 0.85, "colorSpace": "srgb"}]})");
  const auto shown = vantel({"show", document});
  EXPECT_NE(shown.out.find("1    #FFFFFF  0.800000011920929  srgb\n2    #000000  0.85               srgb\n"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(vantel({"show", "--json", document}).out.find("\"opacity\" : 0.800000011920929,"), std::string::npos);
}

TEST(VantelCLI, ColumnsAlignByTerminalWidthOnATerminal) {
  if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "script(1) is not installed to make a terminal";
  test::TemporaryFolder folder;
  const std::string document = folder.file("widths.color-palette");
  // Six columns each: three wide ideographs; ASCII; fullwidth letters and an
  // ASCII pair; a letter with a combining acute accent (seven bytes, five
  // columns) and a space.
  test::writeText(document, R"({"name": "W", "version": 1, "colors": [
      {"name": "红梅色", "hex": "#F88A94", "opacity": 1, "colorSpace": "srgb"},
      {"name": "Coral", "hex": "#FF5733", "opacity": 1, "colorSpace": "srgb"},
      {"name": "ＡＢab", "hex": "#000000", "opacity": 0.5, "colorSpace": "srgb"},
      {"name": "cafe\u0301", "hex": "#FFFFFF", "opacity": 1, "colorSpace": "srgb"}]})");
  const auto result = onTerminal(vantelCLI + " show --color=never " + quoted(document), {"TERM=xterm-256color"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("1  红梅色  #F88A94  1    srgb\n"
                            "2  Coral   #FF5733  1    srgb\n"
                            "3  ＡＢab  #000000  0.5  srgb\n"
                            "4  cafe\u0301    #FFFFFF  1    srgb\n"),
            std::string::npos)
      << result.out;
}

TEST(VantelCLI, ConvertChoosesTheWriterByTheOutputExtension) {
  test::TemporaryFolder folder;
  const std::string ase = (fixtures / "ase" / "sampler_rgb-gray_group.ase").string();
  // An extension that no writer owns is refused before the input is read,
  // and nothing is written.
  for (const std::string name : {"out.pdf", "out.PNG", "noextension", "out.color-palette.bak"}) {
    for (const std::string& input : {ase, folder.file("missing.ase")}) {
      const auto result = vantel({"convert", input, "-o", folder.file(name)});
      EXPECT_EQ(result.status, 2) << name;
      EXPECT_NE(result.err.find("no writer owns"), std::string::npos) << result.err;
    }
  }
  EXPECT_EQ(folder.listing(), "");
  // The extension in any case, or --format whatever the extension.
  const std::string upper = folder.file("OUT.Color-Palette");
  auto result = vantel({"convert", ase, "-o", upper});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, upper + ": 5 colors written\n");
  result = vantel({"convert", ase, "-o", folder.file("out.txt"), "--format", "color-palette"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PaletteFileService::load(platform::URL::fileURL(folder.file("out.txt"))).colors.size(), 5u);
  EXPECT_EQ(vantel({"convert", ase, "-o", folder.file("x.txt"), "--format", "gif"}).status, 2);
  EXPECT_EQ(folder.listing(), "OUT.Color-Palette\nout.txt\n");

  // A palette of more colours than the writer encodes at a time comes out
  // as the core would encode it.
  const std::string large = folder.file("large.color-palette");
  ASSERT_EQ(
      vantel({"convert", (fixtures / "clr" / "ts_namethatcolor_2014_1566-colors.clr").string(), "-o", large}).status,
      0);
  const Palette palette = PaletteFileService::load(platform::URL::fileURL(large));
  EXPECT_EQ(palette.colors.size(), 1566u);
  EXPECT_EQ(vantel({"convert", large, "-o", "-", "--format", "color-palette"}).out,
            test::text(PaletteFileService::encode(palette)));

  // Every other writer, by its extension: the core's bytes for the palette.
  const Palette imported =
      PaletteFileService::import(platform::URL::fileURL(ase), ImportOptions{.convertLab = true}).palette;
  for (const char* extension : {"gpl", "ase", "ACO", "json", "css", "scss", "js", "swift", "xml"}) {
    const std::string out = folder.file(std::string("written.") + extension);
    const auto written = vantel({"convert", ase, "-o", out});
    ASSERT_EQ(written.status, 0) << extension << ": " << written.err;
    EXPECT_EQ(test::readText(out),
              test::text(PaletteFileService::exportData(imported, *PaletteFileService::outputFormat(extension))))
        << extension;
  }
}

TEST(VantelCLI, ExportWritesToStandardOutputAFileOrAFolder) {
  const std::string ase = (fixtures / "ase" / "sampler_rgb-gray_group.ase").string();
  const auto palette = [](const std::string& file) {
    return PaletteFileService::import(platform::URL::fileURL(file), ImportOptions{.convertLab = true}).palette;
  };
  for (const auto c : ExportFormat::allCases) {
    const ExportFormat format = c;
    const auto result = vantel({"export", example, "--format", std::string(format.id())});
    ASSERT_EQ(result.status, 0) << format.id() << ": " << result.err;
    EXPECT_EQ(result.out, Exporter::exportText(palette(example), format)) << format.id();
    EXPECT_EQ(result.err, "");
  }

  // Several files to standard output, headed, one failing.
  test::TemporaryFolder folder;
  const std::string missing = folder.file("missing.ase");
  const auto several = vantel({"export", example, missing, ase, "--format", "css"});
  EXPECT_EQ(several.status, 1);
  EXPECT_TRUE(several.err.starts_with("vantel: " + missing + ": ")) << several.err;
  EXPECT_EQ(several.out, "==> " + example + " <==\n" + Exporter::exportText(palette(example), ExportFormat::css) +
                             "\n==> " + ase + " <==\n" + Exporter::exportText(palette(ase), ExportFormat::css));

  // Several files into a folder, named after each input.
  const auto intoFolder = vantel({"export", example, ase, "--format", "androidXML", "-o", folder.path()});
  ASSERT_EQ(intoFolder.status, 0) << intoFolder.err;
  EXPECT_EQ(intoFolder.out, "");
  EXPECT_EQ(intoFolder.err, folder.file("warm-sunset.xml") + ": 3 colors written\n" +
                                folder.file("sampler_rgb-gray_group.xml") + ": 5 colors written\n");
  EXPECT_EQ(folder.listing(), "sampler_rgb-gray_group.xml\nwarm-sunset.xml\n");
  EXPECT_EQ(test::readText(folder.file("warm-sunset.xml")),
            Exporter::exportText(palette(example), ExportFormat::androidXML));
  const auto again = vantel({"export", example, ase, "--format", "androidXML", "-o", folder.path()});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 2) << again.err;  // both kept, each reported
  EXPECT_EQ(vantel({"export", example, ase, "--format", "androidXML", "-o", folder.path(), "--force"}).status, 0);

  // One file to a file.
  const std::string single = folder.file("tailwind.config.js");
  ASSERT_EQ(vantel({"export", ase, "--format", "tailwind", "-o", single}).status, 0);
  EXPECT_EQ(test::readText(single), Exporter::exportText(palette(ase), ExportFormat::tailwind));

  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } usage[] = {
      {{"export", ase, "--format", "gpl"}, "vantel: unknown export format \"gpl\""},
      {{"export", ase, "--format", "CSS"}, "vantel: unknown export format \"CSS\""},
      {{"export", ase}, "vantel: --format is required"},
      {{"export", example, ase, "--format", "css", "-o", single}, "vantel: with several files, -o names a folder"},
  };
  for (const auto& c : usage) {
    const auto result = vantel(c.arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
  }
}
// A file of each pixel-art or colour-book extension that is not of its
// format: status 1 and one line naming the file and what is wrong.
TEST(VantelCLI, JunkFilesOfThePixelArtAndColourBookFormatsFail) {
  test::TemporaryFolder folder;
  const struct {
    const char* name;
    std::string_view bytes;
    const char* message;
  } cases[] = {
      {"junk.pal", "just some words\n", "PAL file is neither a JASC-PAL text nor a RIFF PAL file."},
      {"cut.pal", "JASC-PAL\r\n0100\r\n16\r\n0 0 0\r\n", "PAL file is truncated or corrupt."},
      {"junk.acb", "just some words\n", "Invalid ACB file header."},
      {"junk.txt", "Shopping list\nmilk\n", "Paint.NET palette holds no AARRGGBB color lines."},
      {"junk.hex", ":10010000214601360121470136007EFE09D2190140\n", "HEX palette line is not a six-digit hex color."},
      {"empty.hex", "", "HEX palette holds no colors."},
  };
  for (const auto& c : cases) {
    const std::string path = folder.file(c.name);
    test::writeText(path, c.bytes);
    const auto result = vantel({"show", path});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.err, "vantel: " + path + ": " + c.message + "\n");
    EXPECT_EQ(result.out, "") << c.name;
  }
}

// What convert writes as .pal, .hex and .txt shows again as the colours it
// came from; Paint.NET keeps the palette's name and the opacities too.
TEST(VantelCLI, ConvertToThePixelArtFormsReadsBack) {
  test::TemporaryFolder folder;
  const std::string ase = (fixtures / "ase" / "sampler_rgb-gray_group.ase").string();
  const ImportResult source =
      PaletteFileService::import(platform::URL::fileURL(ase), ImportOptions{.convertLab = true});
  for (const char* name : {"out.pal", "out.hex", "out.txt"}) {
    const std::string path = folder.file(name);
    const auto converted = vantel({"convert", ase, "-o", path});
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, path + ": " + std::to_string(source.palette.colors.size()) + " colors written\n");
    const auto shown = vantel({"colors", "--format", "hex", path});
    ASSERT_EQ(shown.status, 0) << shown.err;
    std::string expected;
    for (const auto& color : source.palette.colors) expected += color.hex + "\n";
    EXPECT_EQ(shown.out, expected) << name;
  }
  const ImportResult txt = PaletteFileService::import(platform::URL::fileURL(folder.file("out.txt")));
  EXPECT_EQ(txt.palette.name, source.palette.name);
  for (std::size_t i = 0; i < txt.palette.colors.size(); ++i)
    EXPECT_NEAR(txt.palette.colors[i].opacity, source.palette.colors[i].opacity, 0.5 / 255) << i;
}

// The text without its SGR escapes, and the colours those escapes set as
// backgrounds ("RRGGBB" each), in order.
struct Painted {
  std::string text;
  std::vector<std::string> backgrounds;
};

Painted painted(const std::string& out) {
  Painted result;
  for (std::size_t i = 0; i < out.size();) {
    if (out[i] != '\x1b') {
      result.text += out[i++];
      continue;
    }
    const std::size_t end = out.find('m', i);
    const std::string code = out.substr(i + 2, end - i - 2);
    if (code.rfind("48;2;", 0) == 0) {
      int r = 0, g = 0, b = 0;
      std::sscanf(code.c_str(), "48;2;%d;%d;%d", &r, &g, &b);
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X%02X%02X", r, g, b);
      result.backgrounds.emplace_back(hex);
    }
    i = end + 1;
  }
  return result;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(VantelCLI, ColourOutputPutsASwatchBeforeTheTexts) {
  const std::string orange = "\x1b[48;2;255;128;0m            \x1b[0m\n";
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string start;  // what the output begins with
  } cases[] = {
      {{"color", "#ff8000", "--color=always"}, {"COLORTERM=truecolor"}, orange + orange + "input: #ff8000\n"},
      // Without true colour said, the nearest palette entry comes first for terminals that lack it.
      {{"color", "#ff8000", "--color=always"}, {"COLORTERM"}, "\x1b[48;5;208m" + orange + "\x1b[48;5;208m" + orange},
      {{"color", "#ff8000", "--color=never"}, {"COLORTERM=truecolor"}, "input: #ff8000\n"},
      {{"color", "#ff8000"}, {"COLORTERM=truecolor"}, "input: #ff8000\n"},  // a pipe is no terminal
      {{"color", "#ff8000", "--color=always", "--json"}, {"COLORTERM=truecolor"}, "{\n"},
      {{"colors", example, "--color=always"}, {"COLORTERM=truecolor"}, "\x1b[48;2;255;87;51m  \x1b[0m #FF5733\n"},
      {{"colors", example, "--color=always"}, {"COLORTERM"}, "\x1b[48;5;203m  \x1b[0m #FF5733\n"},
      {{"colors", example}, {"COLORTERM=truecolor"}, "#FF5733\n"},
  };
  for (const auto& c : cases) {
    const auto result = vantel(c.arguments, c.environment);
    ASSERT_EQ(result.status, 0) << c.arguments[0] << ": " << result.err;
    EXPECT_EQ(result.out.substr(0, c.start.size()), c.start) << c.arguments.back() << ": " << result.out;
  }
}

TEST(VantelCLI, ShowGridPrintsEachColourOnceWithinTheWidth) {
  test::TemporaryFolder folder;
  const std::string palette = folder.file("five-hundred.gpl");
  std::string text = "GIMP Palette\nName: Five hundred\n#\n";
  std::vector<std::string> hexes;
  for (int i = 0; i < 500; ++i) {
    const int r = i % 256, g = (i * 7) % 256, b = i / 2;
    text += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " Colour\n";
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", r, g, b);
    hexes.emplace_back(hex);
  }
  test::writeText(palette, text);

  const struct {
    const char* columns;
    const char* choice;
    std::size_t width;
    std::size_t rows;  // the two heading lines and the grid
  } cases[] = {
      {"COLUMNS=80", "--color=always", 80, 2 + 19},  // 27 blocks a row: an 80 x 24 terminal holds it
      {"COLUMNS=33", "--color=always", 33, 2 + 46},  // 11 a row
      {"COLUMNS", "--color=always", 80, 2 + 19},     // no width known: 80
      {"COLUMNS=80", "--color=never", 80, 2 + 63},   // the hex texts, 8 a row
      {"COLUMNS=5", "--color=always", 5, 2 + 250},   // two blocks and a space fill five columns
  };
  for (const auto& c : cases) {
    const auto result = vantel({"show", "--grid", c.choice, palette}, {"COLORTERM=truecolor", c.columns});
    ASSERT_EQ(result.status, 0) << c.columns << ": " << result.err;
    const Painted shown = painted(result.out);
    const std::vector<std::string> lines = linesOf(shown.text);
    ASSERT_GE(lines.size(), 2u) << result.out;
    EXPECT_EQ(lines[0], "Five hundred");
    EXPECT_EQ(lines[1], "500 colors");
    EXPECT_EQ(lines.size(), c.rows) << c.columns << " " << c.choice;
    for (std::size_t i = 2; i < lines.size(); ++i)
      EXPECT_LE(platform::unicode::columnWidth(lines[i]), c.width) << c.columns << ": \"" << lines[i] << "\"";
    if (std::string_view(c.choice) == "--color=always") {
      EXPECT_EQ(shown.backgrounds, hexes) << c.columns;
    } else {
      std::vector<std::string> words;
      for (std::size_t i = 2; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        for (std::string word; row >> word;) words.push_back(word.substr(1));
      }
      EXPECT_EQ(words, hexes);
    }
  }
  // On a terminal its own width counts, whatever COLUMNS says.
  if (std::filesystem::exists("/usr/bin/script")) {
    const auto onForty =
        onTerminal("stty cols 40 rows 24; " + vantelCLI + " show --grid --color=always " + quoted(palette),
                   {"COLORTERM=truecolor", "COLUMNS=200", "TERM=xterm-256color"});
    ASSERT_EQ(onForty.status, 0) << onForty.err;
    const Painted shown = painted(onForty.out);
    const std::vector<std::string> lines = linesOf(shown.text);
    EXPECT_EQ(lines.size(), 2u + 39) << onForty.out;  // 13 blocks a row
    EXPECT_EQ(shown.backgrounds, hexes);
  }
}

TEST(VantelCLI, ListPaddingStopsAtTheTerminalWidth) {
  test::TemporaryFolder folder;
  const std::string document = folder.file("long.color-palette");
  const std::string longName(60, 'n');
  test::writeText(document, R"({"name": "L", "version": 1, "colors": [
      {"name": "Sun ☀️", "hex": "#FFCC00", "opacity": 1, "colorSpace": "srgb"},
      {"name": ")" + longName + R"(", "hex": "#000000", "opacity": 1, "colorSpace": "srgb"}]})");
  // "1  " and "  #FFCC00  1  srgb" take 21 columns: at 40 a name gets 19.
  const struct {
    const char* columns;
    std::string first;
  } cases[] = {
      {"COLUMNS=40", "1  Sun ☀️" + std::string(19 - 6, ' ') + "  #FFCC00  1  srgb"},
      {"COLUMNS",
       "1  Sun ☀️" + std::string(60 - 6, ' ') + "  #FFCC00  1  srgb"},  // no width: padded to the longest
      {"COLUMNS=10", "1  Sun ☀️  #FFCC00  1  srgb"},                    // no room: not padded
  };
  for (const auto& c : cases) {
    const auto result = vantel({"show", "--color=never", document}, {c.columns});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\n" + c.first + "\n"), std::string::npos) << c.columns << ":\n" << result.out;
    // The long name is printed whole.
    EXPECT_NE(result.out.find("2  " + longName + "  #000000"), std::string::npos) << c.columns;
  }
}

}  // namespace
