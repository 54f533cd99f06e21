#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vantel/core/documents/palette_content_type.hpp"
#include "vantel/core/documents/palette_file_service.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/json_writer.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using platform::CocoaError;
using platform::URL;

namespace {

constexpr std::string_view minimal = R"({"name": "Old", "version": 1, "colors": []})";

int readErrorCode(const URL& url) {
  try {
    PaletteFileService::load(url);
  } catch (const CocoaError& error) {
    return error.code;
  }
  return 0;
}

TEST(PaletteFileService, ContentTypeIsTheDocumentTypeConformingToJSON) {
  const auto& type = PaletteFileService::contentType();
  EXPECT_EQ(type.identifier, "com.vantel.palette");
  EXPECT_TRUE(type.conforms(platform::ContentType::json()));
  EXPECT_EQ(type, vantelPalette());
  EXPECT_EQ(&vantelPalette(), &vantelPalette());

  std::vector<std::thread> threads;
  std::vector<const platform::ContentType*> seen(8);
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &PaletteFileService::contentType(); });
  for (auto& thread : threads) thread.join();
  for (const auto* type_ : seen) EXPECT_EQ(type_, &PaletteFileService::contentType());
}

TEST(PaletteFileService, LoadTellsReadErrorsFromDecodingErrors) {
  test::TemporaryFolder folder;
  EXPECT_EQ(readErrorCode(URL::fileURL(folder.file("missing.color-palette"))), CocoaError::fileReadNoSuchFile);
  EXPECT_EQ(readErrorCode(URL::fileURL(folder.file("missing/inner.color-palette"))), CocoaError::fileReadNoSuchFile);
  EXPECT_EQ(readErrorCode(URL::fileURL(folder.path())), CocoaError::fileReadUnknown);

  test::writeText(folder.file("empty.color-palette"), "");
  EXPECT_THROW(PaletteFileService::load(URL::fileURL(folder.file("empty.color-palette"))), platform::DecodingError);

  test::writeText(folder.file("good.color-palette"), minimal);
  EXPECT_EQ(PaletteFileService::load(URL::fileURL(folder.file("good.color-palette"))).name, "Old");
}

// Root may read and write anything, so the permission errors are checked in a
// child that gives up root first.
TEST(PaletteFileService, PermissionErrors) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("locked.color-palette");
  test::writeText(path, minimal);
  ::chmod(path.c_str(), 0);
  ::chmod(folder.path().c_str(), 0555);  // readable and searchable, not writable
  const bool root = ::geteuid() == 0;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    const int readCode = readErrorCode(URL::fileURL(path));
    int writeCode = 0;
    try {
      PaletteFileService::save(Palette(), URL::fileURL(folder.file("new.color-palette")));
    } catch (const CocoaError& error) {
      writeCode = error.code;
    }
    ::_exit(readCode == CocoaError::fileReadNoPermission && writeCode == CocoaError::fileWriteNoPermission ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.path().c_str(), 0755);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot give up root here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "expected 257 for the read and 513 for the write";
}

TEST(PaletteFileService, SaveReplacesTheWholeFileAndLeavesNothingElse) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("p.color-palette");
  test::writeText(path, std::string(5000, 'x'));
  ::chmod(path.c_str(), 0640);
  Palette palette("New", {PaletteColor("A", "#112233")});
  PaletteFileService::save(palette, URL::fileURL(path));
  EXPECT_EQ(test::readText(path), test::text(PaletteFileService::encode(palette)));
  EXPECT_EQ(folder.listing(), "p.color-palette\n");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  const Palette read = PaletteFileService::load(URL::fileURL(path));
  EXPECT_EQ(read.name, "New");
  EXPECT_EQ(read.colors.at(0).hex, "#112233");
}

TEST(PaletteFileService, FailedSaveLeavesTheOldFileInPlace) {
  test::TemporaryFolder folder;
  const std::string path = folder.file("p.color-palette");
  test::writeText(path, minimal);
  Palette palette("New", std::vector<PaletteColor>(200, PaletteColor("Name", "#112233")));

  // The encoder refuses the value: nothing is written.
  Palette unwritable = palette;
  unwritable.colors[0].opacity = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(PaletteFileService::save(unwritable, URL::fileURL(path)), platform::EncodingError);
  EXPECT_EQ(test::readText(path), minimal);

  // The write fails part-way: a file-size limit makes write() fail with EFBIG.
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  int code = 0;
  try {
    PaletteFileService::save(palette, URL::fileURL(path));
  } catch (const CocoaError& error) {
    code = error.code;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(code, CocoaError::fileWriteUnknown);
  EXPECT_EQ(test::readText(path), minimal);
  EXPECT_EQ(folder.listing(), "p.color-palette\n");

  // A folder that does not exist.
  EXPECT_THROW(PaletteFileService::save(palette, URL::fileURL(folder.file("no/such.color-palette"))), CocoaError);
}

}  // namespace
