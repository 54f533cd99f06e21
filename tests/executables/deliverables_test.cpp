// The two executables, run as a desktop host runs them.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/png_pixels.hpp"
#include "tests/support/test_support.hpp"
#include "vantel/core/version.hpp"
#include "tests/executables/process.hpp"
#include "vantel/core/color/color_components.hpp"
#include "vantel/core/documents/palette_import.hpp"
#include "vantel/core/render/palette_preview_renderer.hpp"
#include "vantel/platform/foundation/file_io.hpp"

using vantel::test::runProcess;

namespace {

const std::string thumbnailer = VANTEL_THUMBNAILER;
const std::string quicklook = VANTEL_QUICKLOOK;
const std::string cli = VANTEL_CLI;
const std::string example = VANTEL_EXAMPLE;

using PNGFile = vantel::test::PNGPixels;

// The example's three colours over the window background, by their opacity.
std::array<int, 3> composited(std::array<int, 3> colour, double opacity) {
  std::array<int, 3> out{};
  for (int c = 0; c < 3; ++c) out[c] = static_cast<int>(std::lround(colour[c] * opacity + 0xEC * (1 - opacity)));
  return out;
}

void expectClose(std::array<int, 3> actual, std::array<int, 3> expected, const std::string& what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 1) << what << " channel " << c;
}

std::string percentEncoded(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_')
      out += static_cast<char>(c);
    else
      out += {'%', hex[c >> 4], hex[c & 0xF]};
  }
  return out;
}

TEST(Thumbnailer, WritesAPictureOfTheRequestedSize) {
  const std::array<int, 3> swatches[] = {composited({0xFF, 0x57, 0x33}, 1), composited({0xFF, 0xC3, 0x00}, 0.85),
                                         composited({0x90, 0x0C, 0x3F}, 0.5)};
  for (const int size : {128, 256, 512, 1024}) {
    vantel::test::TemporaryFolder folder;
    const std::string output = folder.file("thumb.png");
    const auto result = runProcess({thumbnailer, "-s", std::to_string(size), example, output});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const PNGFile png(output);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), size);
    EXPECT_EQ(png.height(), size);
    const double cellWidth = (size - 24) / 3.0;
    for (int i = 0; i < 3; ++i)
      expectClose(png.at(12 + (i + 0.5) * cellWidth, 12 + (size - 72) / 2.0), swatches[i],
                  std::to_string(size) + " swatch " + std::to_string(i));
    EXPECT_EQ(folder.listing(), "thumb.png\n");
  }
}

// Hosts ask for 512 and 1024 on screens of scale 2 and 4. Such a thumbnail
// is the 256 picture drawn at that scale: box-filtered down to 256 it is the
// 256 thumbnail, text included, and it is sharper than that one enlarged.
TEST(Thumbnailer, LargeSizesAreThe256PictureAtAScale) {
  vantel::test::TemporaryFolder folder;
  const std::string wrapping = folder.file("wrapping.color-palette");
  vantel::test::writeText(wrapping, R"({"name": "Labels \u00E0 la carte", "version": 1, "colors": [
      {"name": "A name long enough to wrap over three lines", "hex": "#336699", "opacity": 1, "colorSpace": "srgb"},
      {"name": "Sand", "hex": "#D8C8A0", "opacity": 0.6, "colorSpace": "srgb"},
      {"name": "Moss green, second of five", "hex": "#4A7A3A", "opacity": 1, "colorSpace": "srgb"},
      {"name": "Ink", "hex": "#101820", "opacity": 1, "colorSpace": "srgb"},
      {"name": "The last one, alone in its row", "hex": "#AA3344", "opacity": 1, "colorSpace": "srgb"}]})");
  for (const std::string& input : {example, wrapping}) {
    const std::string small = folder.file("256.png");
    ASSERT_EQ(runProcess({thumbnailer, "-s", "256", input, small}).status, 0);
    const PNGFile reference(small);
    for (const int scale : {2, 4}) {
      const std::string large = folder.file("large.png");
      const auto result = runProcess({thumbnailer, "-s", std::to_string(256 * scale), input, large});
      ASSERT_EQ(result.status, 0) << result.err;
      const PNGFile png(large);
      ASSERT_EQ(png.width(), 256 * scale);
      int largest = 0, sharper = 0;
      double total = 0;
      for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
          const auto expected = reference.at(x, y);
          for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int dx = 0; dx < scale; ++dx)
              for (int dy = 0; dy < scale; ++dy) {
                const int value = png.at(x * scale + dx, y * scale + dy)[c];
                sum += value;
                if (c == 0 && std::abs(value - expected[c]) > 48) ++sharper;
              }
            const int difference = std::abs(sum / (scale * scale) - expected[c]);
            largest = std::max(largest, difference);
            total += difference;
          }
        }
      const std::string what = input + " at " + std::to_string(256 * scale);
      EXPECT_LE(largest, 24) << what;
      EXPECT_LT(total / (256 * 256 * 3), 0.5) << what;
      EXPECT_GT(sharper, 200) << what << " is the 256 picture enlarged";
    }
  }
}

TEST(Thumbnailer, TakesFileURIsWithSpacesAndNonASCII) {
  vantel::test::TemporaryFolder folder;
  std::filesystem::create_directory(folder.file("My Palettes"));
  const std::string input = folder.file("My Palettes/Caf\u00E9 \u2615 #1.color-palette");
  std::filesystem::copy_file(example, input);
  const std::string output = folder.file("out.png");
  const auto result = runProcess({thumbnailer, "-s", "128", percentEncoded(input), output});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PNGFile(output).width(), 128);
  // The default size.
  EXPECT_EQ(runProcess({thumbnailer, input, output}).status, 0);
  EXPECT_EQ(PNGFile(output).width(), 256);
}

// What each host passes: KDE Frameworks 6 a plain path as %u and any size
// (the view's width times the screen's scale), PCManFM-Qt an output path
// with blanks unquoted, split into several words, in a folder it made.
TEST(Thumbnailer, TakesWhatEachHostPasses) {
  vantel::test::TemporaryFolder folder;
  std::filesystem::create_directory(folder.file("cache  of\tme"));
  std::filesystem::create_directory(folder.file("cache -b"));
  const std::string output = folder.file("cache  of\tme/thumb.png");
  const std::string dashed = folder.file("cache -b/thumb.png");
  const struct {
    std::vector<std::string> arguments;  // OUT stands for the output file
    int width;
    std::string written;  // where the thumbnail must be, when not at OUT
  } cases[] = {
      {{"-s", "96", example, "OUT"}, 96, ""},
      {{"-s", "192", example, "OUT"}, 192, ""},
      {{"-s", "300", example, "OUT"}, 300, ""},
      {{"-s", "128", "FILE://" + percentEncoded(example).substr(7), "OUT"}, 128, ""},
      {{"-s", "128", example, folder.file("cache"), "of", "me/thumb.png"}, 128, ""},
      // A word of OUTPUT that looks like an option, and an option after it.
      {{"-s", "128", example, folder.file("cache"), "-b/thumb.png"}, 128, dashed},
      {{example, folder.file("cache"), "-b/thumb.png", "-s", "64"}, 64, dashed},
  };
  for (const auto& c : cases) {
    const std::string written = c.written.empty() ? output : c.written;
    std::filesystem::remove(written);
    std::vector<std::string> argv{thumbnailer};
    for (const auto& argument : c.arguments) argv.push_back(argument == "OUT" ? output : argument);
    const auto result = runProcess(argv);
    const std::string what = argv[2] + " " + argv.back();
    ASSERT_EQ(result.status, 0) << what << ": " << result.err;
    const PNGFile png(written);
    EXPECT_EQ(png.width(), c.width) << what;
    EXPECT_EQ(png.height(), c.width) << what;
  }
  EXPECT_EQ(folder.listing(), "cache  of\tme\ncache -b\n");
}

// Inputs that are no regular file, as a palette document's name would lead
// to them: a FIFO (which would block a plain open for ever) and /dev/zero
// (which never ends), both refused before a byte is read.
std::vector<std::string> hostileInputs(const vantel::test::TemporaryFolder& folder) {
  const std::string fifo = folder.file("fifo.color-palette");
  const std::string zero = folder.file("zero.color-palette");
  ::mkfifo(fifo.c_str(), 0644);
  std::filesystem::create_symlink("/dev/zero", zero);
  return {fifo, zero, "/dev/zero"};
}

TEST(Thumbnailer, FailuresLeaveTheOutputAlone) {
  vantel::test::TemporaryFolder folder;
  const std::string notPalette = folder.file("notes.color-palette");
  vantel::test::writeText(notPalette, "{\"name\": 1}");
  const auto hostile = hostileInputs(folder);
  const std::string existing = folder.file("existing.png");
  vantel::test::writeText(existing, "keep");
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{folder.file("missing.color-palette")}, 1, folder.file("missing.color-palette") + ": no such file\n"},
      {{folder.path()}, 1, folder.path() + ": is a folder\n"},
      {{notPalette}, 1, notPalette + ": not a palette file it can read\n"},
      {{"http://example.com/a.color-palette"}, 1, "not a local file"},
      {{hostile[0]}, 1, hostile[0] + ": not a regular file\n"},
      {{hostile[1]}, 1, hostile[1] + ": not a regular file\n"},
      {{hostile[2]}, 1, hostile[2] + ": not a regular file\n"},
      {{"-s", "0", example}, 2, "usage:"},
      {{"-s", "abc", example}, 2, "usage:"},
      {{"-s", "4097", example}, 2, "usage:"},
      {{"-s", "99999999999999999999", example}, 2, "usage:"},
      {{"-s"}, 2, "usage:"},
      {{"--frobnicate", example}, 2, "usage:"},
  };
  for (const auto& c : cases) {
    for (const bool outputExists : {false, true}) {
      const std::string output = outputExists ? existing : folder.file("new.png");
      std::vector<std::string> argv{thumbnailer};
      argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
      if (c.arguments.size() != 1 || c.arguments[0] != "-s") argv.push_back(output);
      const auto result = runProcess(argv);
      const std::string what = c.arguments.back();
      EXPECT_EQ(result.status, c.status) << what << ": " << result.err;
      EXPECT_NE(result.err.find(c.message), std::string::npos) << what << ": " << result.err;
      EXPECT_TRUE(result.err.starts_with("vantel-thumbnailer: ")) << result.err;
      if (c.status == 1) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      }
      EXPECT_EQ(vantel::test::readText(existing), "keep");
      EXPECT_FALSE(std::filesystem::exists(folder.file("new.png"))) << what;
    }
  }
  const auto usage = runProcess({thumbnailer});
  EXPECT_EQ(usage.status, 2);
  const auto help = runProcess({thumbnailer, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: vantel-thumbnailer"), std::string::npos);
}

// A thumbnailer that cannot open OUTPUT for writing fails without removing
// it. Root opens anything, so the run gives up root first.
TEST(Thumbnailer, AnOutputItCannotOpenSurvives) {
  vantel::test::TemporaryFolder folder;
  ::chmod(folder.path().c_str(), 0777);  // OUTPUT could be removed, were it tried
  const std::string input = folder.file("in.color-palette");
  std::filesystem::copy_file(example, input);
  const std::string output = folder.file("existing.png");
  vantel::test::writeText(output, "keep");
  ::chmod(output.c_str(), 0444);
  std::vector<std::string> argv{thumbnailer, input, output};
  if (::geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv(1) is needed to give up root";
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const auto result = runProcess(argv);
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("permission"), std::string::npos) << result.err;
  EXPECT_EQ(vantel::test::readText(output), "keep");
}

// Runs the command in a mount namespace where a fresh tmpfs hides `folder`
// (the system's font caches, or the folder that holds them), and answers
// what the tmpfs holds afterwards; nothing when namespaces are not allowed.
std::optional<std::string> entriesLeftIn(const std::string& folder, std::vector<std::string> command,
                                         const std::vector<std::string>& environment) {
  if (!std::filesystem::exists("/usr/bin/unshare")) return std::nullopt;
  std::vector<std::string> argv{"/usr/bin/unshare"};
  if (::getuid() != 0) argv.push_back("--map-root-user");
  for (const char* option : {"--mount", "--propagation", "private", "/bin/sh", "-c",
                             R"(mount -t tmpfs vantel-test "$0" || exit 77; "$@" >/dev/null || exit; ls -A "$0")"})
    argv.push_back(option);
  argv.push_back(folder);
  argv.insert(argv.end(), command.begin(), command.end());
  const auto result = runProcess(argv, environment);
  if (result.status == 77 || result.err.find("unshare:") != std::string::npos) return std::nullopt;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  return result.out;
}

// Fontconfig writes the cache of every folder it has to scan, as root into
// the system's cache folder; the executables that draw never write a file
// but their output, whatever state the caches are in.
TEST(Deliverables, WriteNoFontCacheWhenTheSystemsIsMissing) {
  vantel::test::TemporaryFolder folder;
  std::filesystem::create_directory(folder.file("home"));
  const std::vector<std::string> environment{
      "HOME=" + folder.file("home"), "XDG_CACHE_HOME=" + folder.file("home/.cache"), "DISPLAY", "WAYLAND_DISPLAY"};
  const std::string expected = folder.file("expected.png");
  ASSERT_EQ(runProcess({thumbnailer, example, expected}).status, 0);
  for (const std::string hidden : {"/var/cache/fontconfig", "/var/cache"}) {
    const std::string thumbnail = folder.file("thumbnail.png");
    const std::string preview = folder.file("preview.png");
    for (const auto& command : {std::vector<std::string>{thumbnailer, example, thumbnail},
                                std::vector<std::string>{quicklook, "--output", preview, example}}) {
      const auto left = entriesLeftIn(hidden, command, environment);
      if (!left) GTEST_SKIP() << "no mount namespace here to hide the font caches in";
      EXPECT_EQ(*left, "") << command[0] << " with " << hidden << " hidden";
    }
    EXPECT_EQ(vantel::test::readText(thumbnail), vantel::test::readText(expected)) << hidden;
    EXPECT_EQ(PNGFile(preview).width(), 640) << hidden;
    EXPECT_EQ(folder.listing(), "expected.png\nhome\npreview.png\nthumbnail.png\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("home")));
  }
}

// The thumbnailer may hold Cairo itself and load Pango only for the texts
// it does not draw without it: its pictures are still the renderer's on the
// shared libraries, with fallback fonts, emoji and wrapped names.
TEST(Thumbnailer, DrawsWhatTheRendererDraws) {
  vantel::test::TemporaryFolder folder;
  const std::string document = folder.file("mixed.color-palette");
  vantel::test::writeText(document,
                          R"({"name": "\u685C\u8272 Sakura", "version": 1, "colors": [)"
                          R"({"name": "Fruit \ud83c\udf53", "hex": "#FF0000", "opacity": 1, "colorSpace": "srgb"},)"
                          R"({"name": "Burnt Sienna Orange", "hex": "#E97451", "opacity": 1, "colorSpace": "srgb"},)"
                          R"({"name": "Red, orange & co.", "hex": "#FF8000", "opacity": 1, "colorSpace": "srgb"},)"
                          R"({"name": "Deep", "hex": "#800000", "opacity": 1, "colorSpace": "srgb"}]})");
  const vantel::platform::Data bytes = vantel::platform::readFile(*vantel::platform::URL::fromArgument(document));
  for (const int size : {128, 256}) {
    const std::string output = folder.file("thumb-" + std::to_string(size) + ".png");
    const auto result = runProcess({thumbnailer, "-s", std::to_string(size), document, output});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto picture = vantel::PalettePreviewRenderer::render(bytes, {double(size), double(size)});
    ASSERT_TRUE(picture);
    EXPECT_TRUE(PNGFile(output).samePixels(PNGFile(picture->pngData()))) << "at " << size;
  }
}

// Pango cuts a text at NUL and warns on stderr about text that is not
// UTF-8; a document's names reach it with NUL left out.
TEST(Thumbnailer, NamesWithNULAndControlsDrawWholeAndQuietly) {
  vantel::test::TemporaryFolder folder;
  const auto document = [](const std::string& nul) {
    return R"({"name": "Title)" + nul +
           R"( \u001b[2J", "version": 1, "colors": [)"
           R"({"name": "Red)" +
           nul +
           R"(Green", "hex": "#FF0000", "opacity": 1, "colorSpace": "srgb"},)"
           R"({"name": "\u0007\u007f\u009b)" +
           nul + R"(", "hex": "#00FF00", "opacity": 1, "colorSpace": "srgb"}]})";
  };
  vantel::test::writeText(folder.file("nul.color-palette"), document("\\u0000"));
  vantel::test::writeText(folder.file("plain.color-palette"), document(""));
  for (const char* name : {"nul", "plain"}) {
    const auto result = runProcess(
        {thumbnailer, folder.file(std::string(name) + ".color-palette"), folder.file(std::string(name) + ".png")});
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(result.err, "") << name;
  }
  EXPECT_EQ(vantel::test::readText(folder.file("nul.png")), vantel::test::readText(folder.file("plain.png")));
  const auto preview = runProcess({quicklook, "--output", folder.file("preview.png"), folder.file("nul.color-palette")},
                                  {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(preview.status, 0);
  EXPECT_EQ(preview.err, "");
}

TEST(QuickLook, WritesThePreviewWithoutADisplay) {
  vantel::test::TemporaryFolder folder;
  const std::string output = folder.file("preview.png");
  const auto result = runProcess({quicklook, "--output", output, example}, {"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_EQ(result.status, 0) << result.err;
  const PNGFile png(output);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 640);
  EXPECT_EQ(png.height(), 480);
  expectClose(png.at(12 + 616 / 6.0, 12 + 204), composited({0xFF, 0x57, 0x33}, 1), "first swatch");
  EXPECT_EQ(folder.listing(), "preview.png\n");
}

TEST(QuickLook, OnlyTheWindowLoadsGTK) {
  vantel::test::TemporaryFolder folder;
  // The dynamic linker names every library it loads; the window path loads
  // GTK (before it finds no display), so the check can see it.
  const std::vector<std::string> environment{"DISPLAY", "WAYLAND_DISPLAY", "LD_DEBUG=libs"};
  const auto written = runProcess({quicklook, "--output", folder.file("preview.png"), example}, environment);
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_NE(written.err.find("libcairo.so"), std::string::npos) << "LD_DEBUG printed nothing";
  EXPECT_EQ(written.err.find("libgtk-4.so"), std::string::npos);
  EXPECT_EQ(written.err.find("libvantel-preview-window.so"), std::string::npos);

  const auto window = runProcess({quicklook, example}, environment);
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.err.find("libvantel-preview-window.so"), std::string::npos);
  EXPECT_NE(window.err.find("libgtk-4.so"), std::string::npos);
}

TEST(QuickLook, ReportsErrors) {
  vantel::test::TemporaryFolder folder;
  const std::string notPalette = folder.file("notes.color-palette");
  vantel::test::writeText(notPalette, "");
  const std::string output = folder.file("preview.png");
  const auto hostile = hostileInputs(folder);
  const std::string fifoOutput = folder.file("fifo.png");
  ::mkfifo(fifoOutput.c_str(), 0644);
  const struct {
    std::vector<std::string> argv;
    int status;
    std::string message;
  } cases[] = {
      {{quicklook, "--output", output, folder.file("missing.color-palette")},
       1,
       folder.file("missing.color-palette") + ": no such file\n"},
      {{quicklook, "--output", output, notPalette}, 1, notPalette + ": not a palette file it can read\n"},
      {{quicklook, "--output", output, hostile[0]}, 1, hostile[0] + ": not a regular file\n"},
      {{quicklook, "--output", output, hostile[1]}, 1, hostile[1] + ": not a regular file\n"},
      {{quicklook, "--output", output, hostile[2]}, 1, hostile[2] + ": not a regular file\n"},
      // The result cannot be written, or its name cannot be printed.
      {{quicklook, "--output", fifoOutput, example}, 1, fifoOutput + ": cannot be written: not a regular file\n"},
      {{quicklook, "--output", folder.file("no/such/preview.png"), example},
       1,
       folder.file("no/such/preview.png") + ": cannot be written: no such file or directory\n"},
      {{"/bin/sh", "-c", "exec \"$0\" --output \"$1\" \"$2\" >/dev/full", quicklook, output, example},
       1,
       "cannot print"},
      {{quicklook, example}, 1, "no display"},
      {{quicklook}, 2, "usage:"},
      {{quicklook, "--output"}, 2, "usage:"},
  };
  for (const auto& c : cases) {
    const auto result = runProcess(c.argv, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.status, c.status) << c.argv.back() << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    if (c.argv[0] == quicklook) {
      EXPECT_FALSE(std::filesystem::exists(output));
    }
    std::filesystem::remove(output);
  }
  EXPECT_EQ(runProcess({quicklook, "--help"}).status, 0);
}

// One readable file and one damaged one of each format that import reads
// beside palette documents. Formats whose reader is missing are skipped for
// as long as import refuses their extension.
struct ForeignFormat {
  const char* name;
  std::string extension;
  std::filesystem::path sample;
  std::string damaged;
};

const std::filesystem::path fixtures(VANTEL_FIXTURES_DIR);
const std::filesystem::path samples = std::filesystem::path(VANTEL_SHARED_DIR) / "samples";

const ForeignFormat foreignFormats[] = {
    {"ase", "ase", fixtures / "ase/mixed-models_rgb-cmyk-lab-gray.ase",
     std::string("ASEF\0\1\0\0\0\0\0\1\0\1\0\0\0\x64", 18) + "a block of 100 bytes, cut short"},
    {"clr_typedstream", "clr", fixtures / "clr/ts_ibm-colors_device-rgb.clr", "junk"},  // more than twelve colours
    {"clr_keyed", "clr", fixtures / "clr/keyed_swiftgen_rgb-srgb-white-alpha.clr", "bplist00"},
    {"gpl", "gpl", samples / "gpl/gimp-data_Tango.gpl", "JASC-PAL\n0100\n2\n"},
    {"aco", "aco", samples / "aco/open-color-1.6.3_v1v2.aco", std::string("\0\1\0\5", 4)},  // five colours, none there
    {"act", "act", samples / "act/synthetic_table_772_count40_transparent5.act", std::string(10, '\0')},
    {"soc", "soc", samples / "soc/libreoffice_standard.soc", "<?xml version=\"1.0\"?>\n<office:color-table"},
    {"kpl", "kpl", samples / "kpl/catppuccin-v0.1.3_krita-written.kpl", "PK\3\4 not a zip"},
    {"swatches", "swatches", samples / "swatches/procreate-swatches_mypalette_procreate5-28-empty-slots.swatches",
     "PK\3\4 not a zip"},
    {"pal_jasc", "pal", fixtures / "pal/pico-8_jasc_crlf.pal", "JASC-PAL\r\n0100\r\n16\r\n0 0 0\r\n"},
    {"pal_riff", "pal", fixtures / "pal/sweetie-16_riff.pal", std::string("RIFF\x10\0\0\0PAL data", 16)},
    {"acb", "acb", fixtures / "acb/synthetic_lab-book_spot.acb", std::string("8BCB\0\1", 6)},
    {"txt", "txt", fixtures / "txt/pico-8_paintnet.txt", ";paint.net Palette File\n;Palette Name: Empty\n"},
    {"hex", "hex", fixtures / "hex/pico-8_lospec.hex", "ff0000\nnot a colour\n"},
    {"scribus", "xml", samples / "scribus/scribus-data_Tango.xml", "<?xml version=\"1.0\"?>\n<SCRIBUSCOLORS"},
    {"sbz", "sbz", samples / "sbz/scribus-data_Wikipedia_RAL_Classic.sbz", "PK\3\4 not a zip"},
    {"css", "css", samples / "css/synthetic_custom-properties.css", ":root { --size: 4px; }"},
    {"scss", "scss", samples / "css/synthetic_variables.scss", "$radius: 3px;"},
};

void PrintTo(const ForeignFormat& format, std::ostream* out) { *out << format.name; }

// Hosts run the thumbnailer for many files at once (tumbler from a pool of
// threads, and Thunar asks for one file several times together): runs at
// the same time share nothing, each draws what it draws alone, and none
// writes a cache, a temporary file or anything but its output.
TEST(Thumbnailer, RunsAtOnceDrawWhatEachDrawsAlone) {
  vantel::test::TemporaryFolder folder;
  for (const char* name : {"home", "tmp"}) std::filesystem::create_directory(folder.file(name));
  const std::vector<std::string> environment{
      "HOME=" + folder.file("home"), "XDG_CACHE_HOME=" + folder.file("home/.cache"), "TMPDIR=" + folder.file("tmp")};
  std::vector<std::string> inputs{example};
  for (const ForeignFormat& format : foreignFormats)
    if (std::filesystem::exists(format.sample)) inputs.push_back(format.sample.string());
  const auto output = [&](const std::string& run, std::size_t input) {
    return folder.file(run + "-" + std::to_string(input) + ".png");
  };
  std::vector<std::string> alone;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto result = runProcess({thumbnailer, "-s", "128", inputs[i], output("alone", i)}, environment);
    ASSERT_EQ(result.status, 0) << inputs[i] << ": " << result.err;
    alone.push_back(vantel::test::readText(output("alone", i)));
  }

  constexpr int copies = 4;
  std::vector<std::future<vantel::test::ProcessResult>> runs;
  for (int copy = 0; copy < copies; ++copy)
    for (std::size_t i = 0; i < inputs.size(); ++i)
      runs.push_back(std::async(std::launch::async, [&, copy, i] {
        return runProcess({thumbnailer, "-s", "128", inputs[i], output("together" + std::to_string(copy), i)},
                          environment);
      }));
  for (int copy = 0; copy < copies; ++copy) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const auto result = runs[static_cast<std::size_t>(copy) * inputs.size() + i].get();
      EXPECT_EQ(result.status, 0) << inputs[i] << ": " << result.err;
      EXPECT_EQ(vantel::test::readText(output("together" + std::to_string(copy), i)), alone[i]) << inputs[i];
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("home")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp")));
}

constexpr std::size_t sixteenMebibytes = std::size_t{16} << 20;

// The palette as the executables import it.
vantel::Palette imported(const std::string& path) {
  return vantel::PaletteFileService::import(vantel::platform::URL::fileURL(path),
                                            vantel::ImportOptions{.convertLab = true, .maximumBytes = sixteenMebibytes})
      .palette;
}

// A point inside swatch `i` of a picture of `n` colours, clear of its label:
// 2.5 points in from the swatch's lower right corner.
std::pair<double, double> swatchPoint(std::size_t i, std::size_t n, double width, double height) {
  const std::size_t shown = std::min<std::size_t>(n, 12), columns = std::min<std::size_t>(shown, 4);
  const std::size_t rows = (shown + columns - 1) / columns;
  const double cellWidth = (width - 24) / static_cast<double>(columns);
  const double cellHeight = (height - 72) / static_cast<double>(rows);
  const double right = 12 + static_cast<double>(i % columns + 1) * cellWidth;
  const double bottom = height - 60 - static_cast<double>(i / columns + 1) * cellHeight;
  return {right - 4.5, bottom + 4.5};
}

// Every swatch of the picture has the colour of the palette's colour over the background.
void expectSwatches(const PNGFile& png, const vantel::Palette& palette, const std::string& what) {
  ASSERT_FALSE(palette.colors.empty()) << what;
  const std::size_t n = palette.colors.size();
  for (std::size_t i = 0; i < std::min<std::size_t>(n, 12); ++i) {
    const auto rgba = vantel::ColorEngine::rgba(palette.colors[i]);
    ASSERT_TRUE(rgba);
    const std::array<int, 3> colour{int(std::lround(rgba->r * 255)), int(std::lround(rgba->g * 255)),
                                    int(std::lround(rgba->b * 255))};
    const auto [x, y] = swatchPoint(i, n, png.width(), png.height());
    expectClose(png.at(x, y), composited(colour, rgba->a), what + " swatch " + std::to_string(i));
  }
}

class ForeignFormats : public testing::TestWithParam<ForeignFormat> {
 protected:
  void SetUp() override {
    if (!vantel::PaletteFileService::canImport(GetParam().extension))
      GTEST_SKIP() << "." << GetParam().extension << ": import has no reader for it yet";
  }
  vantel::test::TemporaryFolder folder;
};

TEST_P(ForeignFormats, BothExecutablesDrawThePalette) {
  VANTEL_REQUIRE_PATH(GetParam().sample);
  const std::string input = folder.file("My Palette." + GetParam().extension);
  std::filesystem::copy_file(GetParam().sample, input);
  const vantel::Palette palette = imported(input);

  const std::string thumbnail = folder.file("thumb.png");
  const auto thumbnailed = runProcess({thumbnailer, "-s", "256", percentEncoded(input), thumbnail});
  ASSERT_EQ(thumbnailed.status, 0) << thumbnailed.err;
  EXPECT_EQ(thumbnailed.err, "");
  const PNGFile small(thumbnail);
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(small.width(), 256);
  EXPECT_EQ(small.height(), 256);
  expectSwatches(small, palette, "thumbnail");

  const std::string preview = folder.file("preview.png");
  const auto previewed = runProcess({quicklook, "--output", preview, input}, {"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_EQ(previewed.status, 0) << previewed.err;
  const PNGFile large(preview);
  ASSERT_TRUE(large.ok());
  EXPECT_EQ(large.width(), 640);
  EXPECT_EQ(large.height(), 480);
  expectSwatches(large, palette, "preview");
}

TEST_P(ForeignFormats, ADamagedFileFailsWithOneMessage) {
  const std::string input = folder.file("Damaged." + GetParam().extension);
  vantel::test::writeText(input, GetParam().damaged);
  const std::string output = folder.file("out.png");
  const std::vector<std::string> commands[] = {{thumbnailer, input, output}, {quicklook, "--output", output, input}};
  for (const auto& argv : commands) {
    const auto result = runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.status, 1) << argv[0] << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(input), std::string::npos) << result.err;  // it names the file
    EXPECT_FALSE(std::filesystem::exists(output)) << argv[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Executables, ForeignFormats, testing::ValuesIn(foreignFormats),
                         [](const testing::TestParamInfo<ForeignFormat>& info) { return info.param.name; });

// Solarized publishes its sRGB values beside the Lab values its swatch file
// holds: the first twelve entries, eight bases and four accents, must show
// them within 1.
TEST(Executables, ShowSolarizedLabSwatchesAsPublished) {
  const std::filesystem::path solarized = samples / "ase/solarized_lab_4groups.ase";
  VANTEL_REQUIRE_PATH(solarized);
  if (imported(solarized.string()).colors.empty()) GTEST_SKIP() << "import does not convert Lab colours yet";
  const std::array<int, 3> published[] = {{0x00, 0x2b, 0x36}, {0x07, 0x36, 0x42}, {0x58, 0x6e, 0x75},
                                          {0x65, 0x7b, 0x83}, {0x83, 0x94, 0x96}, {0x93, 0xa1, 0xa1},
                                          {0xee, 0xe8, 0xd5}, {0xfd, 0xf6, 0xe3}, {0xb5, 0x89, 0x00},
                                          {0xcb, 0x4b, 0x16}, {0xdc, 0x32, 0x2f}, {0xd3, 0x36, 0x82}};
  vantel::test::TemporaryFolder folder;
  const std::string thumbnail = folder.file("thumb.png"), preview = folder.file("preview.png");
  ASSERT_EQ(runProcess({thumbnailer, solarized.string(), thumbnail}).status, 0);
  ASSERT_EQ(runProcess({quicklook, "--output", preview, solarized.string()}, {"DISPLAY", "WAYLAND_DISPLAY"}).status, 0);
  for (const auto& path : {thumbnail, preview}) {
    const PNGFile png(path);
    ASSERT_TRUE(png.ok()) << path;
    for (std::size_t i = 0; i < 12; ++i) {
      const auto [x, y] = swatchPoint(i, 26, png.width(), png.height());
      expectClose(png.at(x, y), published[i], path + " swatch " + std::to_string(i));
    }
  }
}

// Both entries read their arguments one way: short options with the value
// attached or apart, long ones with "=" or apart, and "--" before names.
TEST(Entries, ReadOptionsAlike) {
  const struct {
    std::string program;
    std::vector<std::string> arguments;  // OUT stands for the output file
    int width;
  } cases[] = {
      {thumbnailer, {"-s128", example, "OUT"}, 128},
      {thumbnailer, {"-s", "128", example, "OUT"}, 128},
      {thumbnailer, {"--size=64", example, "OUT"}, 64},
      {thumbnailer, {"--size", "64", example, "OUT"}, 64},
      {thumbnailer, {example, "OUT", "-s", "32"}, 32},
      {thumbnailer, {"-s", "512", "-s", "32", example, "OUT"}, 32},  // the last one counts
      {thumbnailer, {"-s32", "--", example, "OUT"}, 32},
      {quicklook, {"-oOUT", example}, 640},
      {quicklook, {"-o", "OUT", example}, 640},
      {quicklook, {"--output=OUT", example}, 640},
      {quicklook, {"--output", "OUT", example}, 640},
      {quicklook, {example, "-o", "OUT"}, 640},
      {quicklook, {"-oOUT", "--", example}, 640},
  };
  for (const auto& c : cases) {
    vantel::test::TemporaryFolder folder;
    const std::string output = folder.file("out.png");
    std::vector<std::string> argv{c.program};
    for (const auto& argument : c.arguments) {
      const auto at = argument.find("OUT");
      argv.push_back(at == std::string::npos ? argument : argument.substr(0, at) + output);
    }
    const auto result = runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY"});
    const std::string what = c.program + " " + c.arguments[0];
    ASSERT_EQ(result.status, 0) << what << ": " << result.err;
    EXPECT_EQ(PNGFile(output).width(), c.width) << what;
  }
  // After "--", names that look like options are names, in both.
  vantel::test::TemporaryFolder folder;
  std::filesystem::copy_file(example, folder.file("-s7.color-palette"));
  const std::string inFolder = "cd \"$0\" && exec \"$1\" ";
  auto result = runProcess({"/bin/sh", "-c", inFolder + "-- -s7.color-palette -t.png", folder.path(), thumbnailer});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PNGFile(folder.file("-t.png")).width(), 256);
  result = runProcess({"/bin/sh", "-c", inFolder + "-o -p.png -- -s7.color-palette", folder.path(), quicklook});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PNGFile(folder.file("-p.png")).width(), 640);
}

// Pictures never read the system's font configuration (GNOME's sandbox has
// none): with it missing, fontconfig would complain on stderr. Names that
// fall back to the installed fonts come out the same as with it.
TEST(Executables, DrawWithoutTheSystemsFontConfiguration) {
  vantel::test::TemporaryFolder folder;
  const std::string names = folder.file("names.color-palette");
  vantel::test::writeText(names, R"({"name": "Fruit \uD83C\uDF53 \u679C\u7269", "version": 1,
      "colors": [{"name": "\u82FA Berry", "hex": "#CC2244", "opacity": 1, "colorSpace": "srgb"}]})");
  const std::string missing = "FONTCONFIG_FILE=" + folder.file("missing.conf");
  for (const std::string& input : {example, names}) {
    const std::vector<std::vector<std::string>> runs = {{thumbnailer, input, "OUT"},
                                                        {quicklook, "--output", "OUT", input}};
    for (const auto& run : runs) {
      std::vector<std::string> plain = run, without = run;
      std::replace(plain.begin(), plain.end(), std::string("OUT"), folder.file("plain.png"));
      std::replace(without.begin(), without.end(), std::string("OUT"), folder.file("without.png"));
      ASSERT_EQ(runProcess(plain).status, 0);
      const auto result = runProcess(without, {missing, "DISPLAY", "WAYLAND_DISPLAY"});
      EXPECT_EQ(result.status, 0) << run[0];
      EXPECT_EQ(result.err, "") << run[0] << " " << input;
      EXPECT_EQ(vantel::test::readText(folder.file("without.png")), vantel::test::readText(folder.file("plain.png")))
          << run[0] << " " << input;
    }
  }
}

// Each executable loads only the libraries of what it does: the command
// line draws nothing, the thumbnailer and the preview's --output show no
// window, Pango comes only for texts the drawing layer does not draw itself
// (here a name in Chinese), and only zip- and XML-based palettes load the
// private libraries that read those, with minizip and libxml2 (an XML file
// loads no zip reader). Cairo is Debian's shared library in every program
// that draws.
TEST(Executables, LoadOnlyTheLibrariesTheyUse) {
  vantel::test::TemporaryFolder folder;
  const std::string accented = folder.file("accented.color-palette");
  vantel::test::writeText(accented,
                          R"({"name": "Crème", "version": 1, "colors": [)"
                          R"({"name": "紅梅 Ωμέγα", "hex": "#FF0000", "opacity": 1, "colorSpace": "srgb"}]})");
  const std::string table = std::string(VANTEL_FIXTURES_DIR) + "/soc/libreoffice_libreoffice.soc";
  const std::vector<std::string> zip{"libvantel-zip.so", "libminizip", "libzip", "libcrypto"};
  const std::vector<std::string> xml{"libvantel-xml.so", "libxml2"};
  std::vector<std::string> containers = zip;
  containers.insert(containers.end(), xml.begin(), xml.end());
  std::vector<std::string> commandLine{"libcairo", "libpango", "libfontconfig", "libpng", "libgtk"};
  commandLine.insert(commandLine.end(), containers.begin(), containers.end());
  std::vector<std::string> picture{"libgtk", "libgdk", "libpango", "libgobject", "libgio"};
  picture.insert(picture.end(), containers.begin(), containers.end());
  const struct {
    std::vector<std::string> argv;
    std::vector<std::string> absent, present;
  } cases[] = {
      {{cli, "color", "#ff8000", "--json"}, commandLine, {}},
      {{cli, "show", example}, commandLine, {}},
      {{cli, "show", table}, {"libcairo", "libpango", "libgtk", "libvantel-zip.so", "libminizip", "libzip"}, xml},
      {{thumbnailer, "-s", "64", example, folder.file("thumb.png")}, picture, {"libcairo.so"}},
      {{quicklook, "--output", folder.file("preview.png"), example}, picture, {"libcairo.so"}},
      {{thumbnailer, "-s", "256", accented, folder.file("accented.png")},
       {"libgtk"},
       {"libvantel-text-layout.so", "libpango"}},
  };
  for (const auto& c : cases) {
    // The dynamic loader names every object it maps as "file=NAME".
    const auto result = runProcess(c.argv, {"LD_DEBUG=files"});
    std::string command;
    for (const auto& argument : c.argv) command += argument + " ";
    ASSERT_EQ(result.status, 0) << command;
    ASSERT_NE(result.err.find("file=libc.so"), std::string::npos) << "no loader trace";
    // A library opened by its path is named by it.
    const auto loads = [&](const std::string& library) {
      return result.err.find("file=" + library) != std::string::npos ||
             result.err.find("/" + library) != std::string::npos;
    };
    for (const auto& library : c.absent) EXPECT_FALSE(loads(library)) << command << "loads " << library;
    for (const auto& library : c.present) EXPECT_TRUE(loads(library)) << command << "does not load " << library;
  }
}

// The private libraries, loaded on first use, come only from the program's
// own installation: a copy of the programs beside a damaged or missing one
// fails with one line naming what could not be loaded, and exit status 1,
// even with another copy on LD_LIBRARY_PATH.
TEST(Executables, LoadPrivateLibrariesOnlyFromTheirInstallation) {
  vantel::test::TemporaryFolder folder;
  const std::filesystem::path built = std::filesystem::path(cli).parent_path().parent_path();
  std::filesystem::path privateFolder;
  for (const auto& entry : std::filesystem::directory_iterator(built / "lib"))
    if (std::filesystem::is_directory(entry.path() / "vantel")) privateFolder = entry.path() / "vantel";
  ASSERT_FALSE(privateFolder.empty()) << "no private library folder under " << built / "lib";
  const std::filesystem::path copy = folder.path();
  const std::filesystem::path copiedPrivate = copy / std::filesystem::relative(privateFolder, built);
  std::filesystem::create_directories(copy / "bin");
  std::filesystem::create_directories(copiedPrivate);
  for (const std::string& program : {thumbnailer, quicklook, cli})
    std::filesystem::copy_file(program, copy / "bin" / std::filesystem::path(program).filename());
  const auto in = [&](const std::string& program) {
    return (copy / "bin" / std::filesystem::path(program).filename()).string();
  };

  const std::string accented = folder.file("accented.color-palette");
  vantel::test::writeText(accented,
                          R"({"name": "N", "version": 1, "colors": [)"
                          R"({"name": "紅梅 Ωμέγα", "hex": "#FF0000", "opacity": 1, "colorSpace": "srgb"}]})");
  const std::string kpl = std::string(VANTEL_FIXTURES_DIR) + "/kpl/synthetic_grouped-shuffled.kpl";
  const std::string soc = std::string(VANTEL_FIXTURES_DIR) + "/soc/libreoffice_libreoffice.soc";
  const struct {
    const char* library;
    const char* what;
    std::vector<std::string> argv;  // OUT is a picture's name
  } cases[] = {
      {"libvantel-zip.so", "the zip reader", {in(cli), "show", kpl}},
      {"libvantel-zip.so", "the zip reader", {in(thumbnailer), kpl, "OUT"}},
      {"libvantel-xml.so", "the XML reader", {in(cli), "show", soc}},
      {"libvantel-xml.so", "the XML reader", {in(thumbnailer), soc, "OUT"}},
      {"libvantel-text-layout.so", "the text layout", {in(thumbnailer), "-s", "256", accented, "OUT"}},
      {"libvantel-text-layout.so", "the text layout", {in(quicklook), "--output", "OUT", accented}},
      {"libvantel-preview-window.so", "the preview window", {in(quicklook), example}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = c.argv;
    std::replace(argv.begin(), argv.end(), std::string("OUT"), folder.file("out.png"));
    for (const auto& other : std::filesystem::directory_iterator(privateFolder))
      std::filesystem::copy_file(other.path(), copiedPrivate / other.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path replaced = copiedPrivate / c.library;
    const std::string what = std::filesystem::path(argv[0]).filename().string() + " " + argv[1] + ", " + c.library;
    const auto expectFailure = [&](const vantel::test::ProcessResult& result, const std::string& reason) {
      EXPECT_EQ(result.status, 1) << what << ": " << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << what << ": " << result.err;
      EXPECT_NE(result.err.find(std::string("cannot load ") + c.what + ": "), std::string::npos)
          << what << ": " << result.err;
      EXPECT_NE(result.err.find(reason), std::string::npos) << what << ": " << result.err;
      EXPECT_FALSE(std::filesystem::exists(folder.file("out.png"))) << what;
    };
    // Whole, the copy works (the window finds no display after loading).
    const auto whole = runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(whole.err.find("cannot load"), std::string::npos) << what << ": " << whole.err;
    std::filesystem::remove(folder.file("out.png"));

    vantel::test::writeText(replaced.string(), "");
    expectFailure(runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY"}), std::string(c.library) + ": ");
    std::filesystem::remove(replaced);
    expectFailure(runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH=" + privateFolder.string()}),
                  std::string(c.library) + " is not installed beside this program");
  }
}

// A file that cannot be read is named once, and the same words say why in
// every program: what follows "PROGRAM: " is one text.
TEST(Entries, SayTheSameForTheSameFault) {
  vantel::test::TemporaryFolder folder;
  const auto hostile = hostileInputs(folder);
  std::filesystem::create_directory(folder.file("folder.gpl"));
  for (const std::string& input :
       {folder.file("missing.gpl"), folder.file("missing.color-palette"), folder.file("folder.gpl"), hostile[0]}) {
    const std::vector<std::pair<std::string, vantel::test::ProcessResult>> results = {
        {"vantel", runProcess({cli, "show", input})},
        {"vantel-thumbnailer", runProcess({thumbnailer, input, folder.file("out.png")})},
        {"vantel-quicklook", runProcess({quicklook, "--output", folder.file("out.png"), input})},
    };
    const std::string said = results[0].second.err.substr(std::string("vantel: ").size());
    EXPECT_EQ(said.find(input), 0u) << said;
    EXPECT_EQ(said.find(input, 1), std::string::npos) << "named twice: " << said;
    for (const auto& [program, result] : results) {
      EXPECT_EQ(result.status, 1) << program << " " << input;
      EXPECT_EQ(result.err, program + ": " + said) << input;
    }
  }
}

// Every program that writes refuses to write over the file it reads, by any
// name that leads to it, and leaves it as it was.
TEST(Entries, NeverWriteOverTheirInput) {
  vantel::test::TemporaryFolder folder;
  const std::string input = folder.file("in.gpl");
  vantel::test::writeText(input, "GIMP Palette\nName: In\n255 0 0 red\n");
  const std::string other = folder.file("other.gpl");
  vantel::test::writeText(other, "GIMP Palette\nName: Other\n0 0 255 blue\n");
  std::filesystem::create_symlink("in.gpl", folder.file("link.gpl"));
  std::filesystem::create_hard_link(input, folder.file("hard.gpl"));
  const std::vector<std::vector<std::string>> commands = {
      {thumbnailer, input, "OUT"},
      {thumbnailer, "file://" + input, "OUT"},
      {quicklook, "--output", "OUT", input},
      {cli, "convert", input, "-o", "OUT", "--force"},
      {cli, "convert", input, "OUT", "--force"},
      {cli, "merge", other, input, "-o", "OUT", "--force"},
      {cli, "export", input, "--format", "css", "-o", "OUT", "--force"},
  };
  for (const auto& command : commands) {
    for (const char* name : {"in.gpl", "link.gpl", "hard.gpl", "sub/../in.gpl"}) {
      std::filesystem::create_directories(folder.file("sub"));
      std::vector<std::string> argv;
      for (const auto& argument : command) argv.push_back(argument == "OUT" ? folder.file(name) : argument);
      const auto result = runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY"});
      const std::string what = command[0] + " " + command[1] + " onto " + name;
      EXPECT_EQ(result.status, 1) << what;
      EXPECT_NE(result.err.find(folder.file(name) + ": is the input file"), std::string::npos) << what << result.err;
      EXPECT_EQ(vantel::test::readText(input), "GIMP Palette\nName: In\n255 0 0 red\n") << what;
    }
  }
}

TEST(Entries, PrintTheirNameAndVersion) {
  for (const auto& [program, name] :
       {std::pair{thumbnailer, "vantel-thumbnailer"}, {quicklook, "vantel-quicklook"}, {cli, "vantel"}}) {
    const auto result = runProcess({program, "--version"}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(result.out, std::string(name) + " " + vantel::version + "\n");
    EXPECT_EQ(result.err, "") << name;
  }
}

}  // namespace
