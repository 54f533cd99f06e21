// The two executables, run as a desktop host runs them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

#include "../unit/png_pixels.hpp"
#include "../unit/test_support.hpp"
#include "process.hpp"

using vantel::test::runProcess;

namespace {

const std::string thumbnailer = VANTEL_THUMBNAILER;
const std::string quicklook = VANTEL_QUICKLOOK;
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

TEST(Thumbnailer, FailuresLeaveTheOutputAlone) {
  vantel::test::TemporaryFolder folder;
  const std::string notPalette = folder.file("notes.color-palette");
  vantel::test::writeText(notPalette, "{\"name\": 1}");
  const std::string existing = folder.file("existing.png");
  vantel::test::writeText(existing, "keep");
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{folder.file("missing.color-palette")}, 1, "no such file"},
      {{folder.path()}, 1, "couldn't be opened"},
      {{notPalette}, 1, "is not a palette document"},
      {{"http://example.com/a.color-palette"}, 1, "not a local file"},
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

TEST(QuickLook, ReportsErrors) {
  vantel::test::TemporaryFolder folder;
  const std::string notPalette = folder.file("notes.color-palette");
  vantel::test::writeText(notPalette, "");
  const std::string output = folder.file("preview.png");
  const struct {
    std::vector<std::string> argv;
    int status;
    std::string message;
  } cases[] = {
      {{quicklook, "--output", output, folder.file("missing.color-palette")}, 1, "no such file"},
      {{quicklook, "--output", output, notPalette}, 1, "is not a palette document"},
      {{quicklook, example}, 1, "no display"},
      {{quicklook}, 2, "usage:"},
      {{quicklook, "--output"}, 2, "usage:"},
  };
  for (const auto& c : cases) {
    const auto result = runProcess(c.argv, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.status, c.status) << c.argv.back() << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
  EXPECT_EQ(runProcess({quicklook, "--help"}).status, 0);
}

}  // namespace
