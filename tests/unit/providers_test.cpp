#include <gtest/gtest.h>

#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/platform/appkit/drawing_record.hpp"
#include "quicklook/preview_provider.hpp"
#include "test_support.hpp"
#include "thumbnail/thumbnail_provider.hpp"

using namespace vantel;
using platform::CocoaError;

namespace {

std::string paletteText(std::size_t colours) {
  std::vector<PaletteColor> colors;
  for (std::size_t i = 0; i < colours; ++i) colors.emplace_back("C" + std::to_string(i), "#336699");
  return test::text(PaletteFileService::encode(Palette("P", colors)));
}

// Each case is a file in a fresh folder (nothing written: the file is missing).
struct FileCase {
  const char* name;
  std::optional<std::string> content;
};

const FileCase failing[] = {{"missing", std::nullopt}, {"empty", ""}, {"not JSON", "not json"}};

TEST(PreviewProvider, ReadErrorsPassUnchangedAndDecodingErrorsBecomeCorruptFile) {
  for (const auto& c : failing) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    if (c.content) test::writeText(path, *c.content);
    PreviewProvider provider;
    int calls = 0;
    std::optional<CocoaError> received;
    provider.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> error) {
      ++calls;
      received = error;
    });
    EXPECT_EQ(calls, 1) << c.name;
    ASSERT_TRUE(received) << c.name;
    if (!c.content) {
      EXPECT_EQ(received->code, CocoaError::fileReadNoSuchFile);
      EXPECT_EQ(received->path, path);
    } else {
      EXPECT_EQ(received->code, CocoaError::fileReadCorruptFile) << c.name;
      EXPECT_TRUE(received->path.empty()) << c.name;
      EXPECT_EQ(received->errnoValue, 0) << c.name;
    }
    EXPECT_FALSE(provider.view()) << c.name;
    EXPECT_EQ(provider.preferredContentSize(), (platform::Size{0, 0})) << c.name;
  }
}

TEST(PreviewProvider, ShowsThePictureInAnImageView) {
  for (const std::size_t colours : {0u, 3u, 15u}) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    test::writeText(path, paletteText(colours));
    PreviewProvider provider;
    int calls = 0;
    bool viewSetBeforeHandler = false;
    platform::DrawingRecorder recorder;
    provider.preparePreviewOfFile(platform::URL::fileURL(path), [&](std::optional<CocoaError> error) {
      ++calls;
      EXPECT_FALSE(error);
      viewSetBeforeHandler = provider.view() != nullptr;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(viewSetBeforeHandler);
    ASSERT_TRUE(provider.view());
    EXPECT_EQ(provider.view()->frame(), platform::Rect(0, 0, 640, 480));
    EXPECT_EQ(provider.view()->imageScaling(), platform::ImageScaling::proportionallyUpOrDown);
    ASSERT_TRUE(provider.view()->image());
    EXPECT_EQ(provider.view()->image()->size(), (platform::Size{640, 480}));
    EXPECT_EQ(provider.preferredContentSize(), (platform::Size{640, 480}));
    std::size_t swatches = 0;
    for (const auto& operation : recorder.operations())
      swatches += std::holds_alternative<platform::FillOperation>(operation);
    EXPECT_EQ(swatches, 1 + std::min<std::size_t>(colours, 12)) << colours;  // the background, then the swatches
  }
}

TEST(ThumbnailProvider, ReadErrorsGiveNoReply) {
  ThumbnailProvider provider;
  auto request = std::make_shared<const platform::FileThumbnailRequest>(
      platform::FileThumbnailRequest{platform::URL::fileURL("/nonexistent/p.color-palette"), {256, 256}, {0, 0}, 1});
  int calls = 0;
  provider.provideThumbnail(request,
                            [&](std::shared_ptr<platform::ThumbnailReply> reply, std::optional<CocoaError> error) {
                              ++calls;
                              EXPECT_FALSE(reply);
                              ASSERT_TRUE(error);
                              EXPECT_EQ(error->code, CocoaError::fileReadNoSuchFile);
                            });
  EXPECT_EQ(calls, 1);
}

// Runs the reply's procedure into an image of its context size.
bool runReply(const platform::ThumbnailReply& reply, platform::Image& image) {
  platform::ImageFocus focus(image);
  return reply.drawingBlock()(platform::GraphicsContext::current());
}

TEST(ThumbnailProvider, RepliesForEveryReadableFile) {
  const struct {
    const char* name;
    std::string content;
    bool draws;
  } cases[] = {{"empty", "", false},
               {"not JSON", "{", false},
               {"no colours", paletteText(0), true},
               {"many colours", paletteText(13), true}};
  for (const auto& c : cases) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    test::writeText(path, c.content);
    ThumbnailProvider provider;
    auto request = std::make_shared<const platform::FileThumbnailRequest>(
        platform::FileThumbnailRequest{platform::URL::fileURL(path), {256, 128}, {16, 16}, 2});
    std::shared_ptr<platform::ThumbnailReply> reply;
    int calls = 0;
    provider.provideThumbnail(request, [&](std::shared_ptr<platform::ThumbnailReply> r, std::optional<CocoaError> e) {
      ++calls;
      EXPECT_FALSE(e) << c.name;
      reply = std::move(r);
    });
    EXPECT_EQ(calls, 1) << c.name;
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->contextSize(), (platform::Size{256, 128})) << c.name;

    // The bytes were read once: the procedure works after the file is gone.
    std::remove(path.c_str());
    platform::Image image(reply->contextSize());
    platform::DrawingRecorder recorder;
    EXPECT_EQ(runReply(*reply, image), c.draws) << c.name;
    if (c.draws) {
      ASSERT_FALSE(recorder.operations().empty());
      const auto& drawn = std::get<platform::ImageOperation>(recorder.operations().back());
      EXPECT_EQ(drawn.rect, platform::Rect(0, 0, 256, 128));
      EXPECT_EQ(image.pixelRGBA(1, 1), 0xECECECFFu) << c.name;
    } else {
      EXPECT_TRUE(recorder.operations().empty()) << c.name;
      EXPECT_EQ(image.pixelRGBA(1, 1), 0u) << c.name;
    }
  }
}

}  // namespace
