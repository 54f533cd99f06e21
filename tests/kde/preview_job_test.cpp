// The KIO thumbnail plugin through KIO's own preview job and thumbnail
// worker, as Dolphin asks for previews: Qt's offscreen platform, a private
// home (cache, configuration, the MIME types), the plugin found in the
// build tree through QT_PLUGIN_PATH and chosen by KIO's default plugin list.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include <KFileItem>
#include <KIO/ThumbnailCreator>
#include <KPluginFactory>
#include <KPluginMetaData>
#include <KIO/PreviewJob>

#include <gtest/gtest.h>

#include "tests/executables/process.hpp"
#include "tests/support/test_support.hpp"
#include "vantel/core/documents/palette_import.hpp"

namespace {

const std::string fixtures = VANTEL_FIXTURES_DIR;
const std::string samples = VANTEL_SHARED_DIR "/samples";

struct Preview {
  std::optional<QImage> image;
  bool failed = false;
  bool timedOut = false;
};

// One file's preview, or its failure; a job that answers neither within the
// time is a hang, reported as such.
Preview preview(const std::string& path, int size, qreal devicePixelRatio = 1) {
  const KFileItem item(QUrl::fromLocalFile(QString::fromStdString(path)));
  // Dolphin's list: its saved one, else every installed plugin but the
  // text one (without a list, KIO asks only its image plugins).
  const QStringList plugins = KIO::PreviewJob::defaultPlugins();
  KIO::PreviewJob* job = KIO::filePreview(KFileItemList{item}, QSize(size, size), &plugins);
  job->setDevicePixelRatio(devicePixelRatio);
  Preview result;
  QObject::connect(job, &KIO::PreviewJob::gotPreview,
                   [&result](const KFileItem&, const QPixmap& pixmap) { result.image = pixmap.toImage(); });
  QObject::connect(job, &KIO::PreviewJob::failed, [&result](const KFileItem&) { result.failed = true; });
  QEventLoop loop;
  QObject::connect(job, &KJob::result, &loop, &QEventLoop::quit);
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    result.timedOut = true;
    loop.quit();
  });
  timer.start(std::chrono::seconds(60));
  loop.exec();
  if (result.timedOut) job->kill();
  return result;
}

std::array<int, 3> rgb(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

// The largest difference of a channel between the preview and the
// thumbnailer's PNG, over every pixel.
int largestDifference(const QImage& preview, const QImage& thumbnail) {
  int largest = 0;
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) {
      const QRgb a = preview.pixel(x, y), b = thumbnail.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    }
  return largest;
}

// The first swatch colours a thumbnail shows (up to twelve), over the
// window background by their opacity, and how many of them the picture
// shows as a patch of at least 100 pixels.
int swatchesShown(const std::string& path, const QImage& image, int& expected) {
  const auto imported = vantel::PaletteFileService::import(vantel::platform::URL::fileURL(path));
  std::vector<std::array<int, 3>> colours;
  for (const auto& colour : imported.palette.colors) {
    if (colours.size() == 12) break;
    std::array<int, 3> over{};
    for (int c = 0; c < 3; ++c) {
      const int channel = std::stoi(colour.hex.substr(1 + 2 * c, 2), nullptr, 16);
      over[c] = static_cast<int>(std::lround(channel * colour.opacity + 0xEC * (1 - colour.opacity)));
    }
    if (std::find(colours.begin(), colours.end(), over) == colours.end()) colours.push_back(over);
  }
  expected = static_cast<int>(colours.size());
  int shown = 0;
  for (const auto& colour : colours) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const auto p = rgb(image, x, y);
        if (std::abs(p[0] - colour[0]) <= 2 && std::abs(p[1] - colour[1]) <= 2 && std::abs(p[2] - colour[2]) <= 2)
          ++count;
      }
    if (count >= 100) ++shown;
  }
  return shown;
}

// Dolphin asks the plugins of this list unless its user has saved a list
// of their own: a plugin is on there once installed.
// KIO's thumbnail worker (kio-extras) runs the plugin; without it there is
// nothing to test.
class KIOPreview : public testing::Test {
 protected:
  void SetUp() override {
#if QT_VERSION_MAJOR >= 6
    const QString worker = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/kf6/kio/thumbnail.so");
#else
    const QString worker = QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/kf5/kio/thumbnail.so");
#endif
    if (!QFileInfo::exists(worker)) GTEST_SKIP() << "KIO's thumbnail worker is not installed (kio-extras)";
  }
};

TEST_F(KIOPreview, ThePluginIsAmongDolphinsDefaultPlugins) {
  EXPECT_TRUE(KIO::PreviewJob::defaultPlugins().contains(QStringLiteral("vantelthumbnail")));
}

// One file of every format, under a name with a space, as users have them.
TEST_F(KIOPreview, EveryFormatIsTheThumbnailersPictureWithItsColours) {
  const std::vector<std::string> sources = {
      VANTEL_EXAMPLE,
      fixtures + "/ase/sampler_rgb-gray_group.ase",
      fixtures + "/clr/ts_apple-ios_calibrated-rgb.clr",
      samples + "/gpl/gimp-data_Tango.gpl",
      samples + "/aco/open-color-1.6.3_v1v2.aco",
      samples + "/act/synthetic_table_772_count40_transparent5.act",
      samples + "/soc/libreoffice_standard.soc",
      samples + "/kpl/catppuccin-v0.1.3_krita-written.kpl",
      samples + "/swatches/catppuccin-latte_script-written.swatches",
  };
  const vantel::test::TemporaryFolder folder;
  for (const std::string& source : sources) {
    VANTEL_REQUIRE_PATH(source);
    const std::string file = folder.file("My " + std::filesystem::path(source).filename().string());
    std::filesystem::copy_file(source, file);
    const Preview shown = preview(file, 256);
    ASSERT_FALSE(shown.timedOut) << file;
    ASSERT_TRUE(shown.image) << file << " got no preview";
    const QImage image = shown.image->convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.width(), 256) << file;
    ASSERT_EQ(image.height(), 256) << file;

    const std::string png = file + ".png";
    ASSERT_EQ(vantel::test::runProcess({VANTEL_THUMBNAILER, "-s", "256", file, png}).status, 0) << file;
    const QImage thumbnail = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(thumbnail.size(), image.size()) << file;
    // Premultiplied pixels made straight on two paths may round apart.
    EXPECT_LE(largestDifference(image, thumbnail), 1) << file;

    int expected = 0;
    EXPECT_EQ(swatchesShown(file, image, expected), expected) << file;
    EXPECT_GT(expected, 0) << file;
  }
}

// A screen of scale 2 gets twice the pixels of the same picture.
TEST_F(KIOPreview, ADevicePixelRatioGivesMorePixels) {
  const vantel::test::TemporaryFolder folder;
  const std::string file = folder.file("Warm Sunset.color-palette");
  std::filesystem::copy_file(VANTEL_EXAMPLE, file);
  const Preview shown = preview(file, 128, 2);
  ASSERT_FALSE(shown.timedOut);
  ASSERT_TRUE(shown.image);
  EXPECT_EQ(shown.image->width(), 256);
  EXPECT_EQ(shown.image->height(), 256);
  int expected = 0;
  EXPECT_EQ(swatchesShown(file, shown.image->convertToFormat(QImage::Format_ARGB32), expected), expected);
}

// Files of the plugin's types that are no palette or too large fail at
// once, with no picture (KIO then shows the type's icon); damaged ones that
// the readers recover as an empty palette get the thumbnailer's picture of
// it. Either way, the plugin and the thumbnailer agree.
TEST_F(KIOPreview, BadFilesFailOrRecoverAsTheThumbnailerDoesWithNoHang) {
  const vantel::test::TemporaryFolder folder;
  struct Case {
    const char* name;
    std::string content;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"empty.color-palette", "", false},
      {"not-json.color-palette", "{\"name\": \"Cut", false},
      // One byte over the 16 MiB bound, read no further.
      {"huge.color-palette", std::string((std::size_t{16} << 20) + 1, ' '), false},
      {"truncated.ase", std::string("ASEF\x00\x01\x00\x00\xff\xff\xff\xff", 12), true},
      {"bad-entry.gpl", "GIMP Palette\nName: x\n1 2\n", true},
  };
  for (const Case& c : cases) {
    const std::string file = folder.file(c.name);
    vantel::test::writeText(file, c.content);
    const Preview shown = preview(file, 256);
    EXPECT_FALSE(shown.timedOut) << c.name;
    EXPECT_EQ(shown.image.has_value(), c.drawn) << c.name;
    EXPECT_EQ(shown.failed, !c.drawn) << c.name;
    const auto thumbnailer = vantel::test::runProcess({VANTEL_THUMBNAILER, "-s", "256", file, file + ".png"});
    EXPECT_EQ(thumbnailer.status == 0, c.drawn) << c.name;
  }
}

// KIO never hands the plugin a FIFO or a folder (their types are not the
// plugin's), but a file can be replaced by one between KIO's look and the
// plugin's: the plugin itself, asked directly, fails at once for both
// rather than wait on a writer.
TEST_F(KIOPreview, ThePluginFailsAtOnceForAFifoOrAFolder) {
  const vantel::test::TemporaryFolder folder;
  const std::string fifo = folder.file("fifo.gpl"), directory = folder.file("folder.gpl");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(directory);
  const KPluginMetaData metadata(QStringLiteral(VANTEL_KDE_PLUGIN_FILE));
  ASSERT_TRUE(metadata.isValid());
  const auto creator = KPluginFactory::instantiatePlugin<KIO::ThumbnailCreator>(metadata);
  ASSERT_TRUE(creator.plugin) << creator.errorString.toStdString();
  for (const std::string& path : {fifo, directory}) {
    const KIO::ThumbnailRequest request(QUrl::fromLocalFile(QString::fromStdString(path)), QSize(256, 256),
                                        QStringLiteral("application/x-gimp-palette"), 1, 0);
    EXPECT_FALSE(creator.plugin->create(request).isValid()) << path;
  }
  delete creator.plugin;
}

}  // namespace

// KIO's worker and the preview job see the private home and the plugin
// through the environment, which must be set before Qt starts.
int main(int argc, char** argv) {
  const vantel::test::TemporaryFolder home;
  const std::string data = home.file("data"), mime = home.file("system/mime");
  std::filesystem::create_directories(mime + "/packages");
  std::filesystem::copy_file(VANTEL_MIME_XML, mime + "/packages/vantel-palette.xml");
  if (vantel::test::runProcess({"/usr/bin/update-mime-database", mime}).status != 0) {
    std::fprintf(stderr, "update-mime-database failed\n");
    return 1;
  }
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CACHE_HOME", home.file("cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_DATA_DIRS", (home.file("system") + ":/usr/share").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_PLUGIN_PATH", VANTEL_KDE_PLUGIN_PATH, 1);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
