// Whole-file reads and writes under files that are not what they seem: FIFOs,
// devices, links, names at the length limit, a process killed mid-write.
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/same_file.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel::platform;
using vantel::test::TemporaryFolder;

namespace {

// The code and message of the Cocoa error that `action` throws, code 0 when
// it throws none.
std::pair<int, std::string> failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const CocoaError& error) {
    return {error.code, error.what()};
  }
  return {0, ""};
}

enum class Node { fifo, socket, device, folder };

const char* nameOf(Node node) {
  switch (node) {
    case Node::fifo: return "FIFO";
    case Node::socket: return "socket";
    case Node::device: return "device";
    case Node::folder: return "folder";
  }
  return "";
}

// Makes a node of that kind at `path`; false where this process may not
// (a device node needs root).
bool makeNode(Node node, const std::string& path) {
  switch (node) {
    case Node::fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    case Node::folder: return ::mkdir(path.c_str(), 0755) == 0;
    case Node::device: return ::mknod(path.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;  // a null device
    case Node::socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.size() >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);  // the socket file stays
      return bound;
    }
  }
  return false;
}

// A read or write that waited on a FIFO would hang the test: the alarm ends
// the test process instead.
struct Deadline {
  Deadline() { ::alarm(30); }
  ~Deadline() { ::alarm(0); }
};

mode_t kindAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

TEST(ReadFile, RefusesAnythingButARegularFileBeforeReading) {
  const Deadline deadline;
  TemporaryFolder folder;
  std::vector<std::pair<std::string, std::string>> cases = {{"/dev/zero", "/dev/zero"}};
  const std::string zeroLink = folder.file("zero.color-palette");
  std::filesystem::create_symlink("/dev/zero", zeroLink);
  cases.emplace_back("a link to /dev/zero", zeroLink);
  for (const Node node : {Node::fifo, Node::socket, Node::device}) {
    const std::string path = folder.file(std::string("node-") + nameOf(node));
    if (makeNode(node, path)) cases.emplace_back(nameOf(node), path);
  }
  for (const auto& [what, path] : cases) {
    // A FIFO without a writer would block a reader that opened it plainly;
    // /dev/zero would fill memory.
    const auto [code, message] = failure([&] { readFile(URL::fileURL(path)); });
    EXPECT_EQ(code, CocoaError::fileReadUnknown) << what;
    EXPECT_EQ(message, "The file \"" + path + "\" couldn't be opened because it is not a regular file.") << what;
  }
}

TEST(ReadFile, ReadsAtMostTheBound) {
  TemporaryFolder folder;
  const std::string path = folder.file("ten");
  vantel::test::writeText(path, "0123456789");
  const struct {
    std::size_t bound;
    int code;
  } cases[] = {{10, 0}, {9, CocoaError::fileReadTooLarge}, {0, CocoaError::fileReadTooLarge}, {SIZE_MAX, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(failure([&] { EXPECT_EQ(readFile(URL::fileURL(path), c.bound).size(), 10u); }).first, c.code) << c.bound;

  // A regular file whose size the system does not know beforehand: the
  // bound holds on what is read, not on what the size said.
  const URL status = URL::fileURL("/proc/self/status");
  EXPECT_GT(readFile(status).size(), 64u);
  EXPECT_EQ(failure([&] { readFile(status, 64); }).first, CocoaError::fileReadTooLarge);
}

TEST(WriteFile, ReplacingFollowsLinksAndKeepsThem) {
  // The link written through, and a second link (name, text) for chains;
  // paths are relative to a folder that holds a folder "sub".
  const struct {
    const char* what;
    const char* linkName;
    const char* linkText;
    std::pair<const char*, const char*> secondLink;
    const char* target;
    bool targetExists;
    const char* listingAfter;
  } cases[] = {
      {"relative", "link", "target", {}, "target", true, "link\nsub\ntarget\n"},
      {"relative, from another folder", "sub/link", "../target", {}, "target", true, "sub\ntarget\n"},
      {"a chain of two", "link", "sub/link2", {"sub/link2", "../target"}, "target", true, "link\nsub\ntarget\n"},
      {"dangling", "link", "new-target", {}, "new-target", false, "link\nnew-target\nsub\n"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("sub"));
    if (c.targetExists) {
      vantel::test::writeText(folder.file(c.target), "old");
      ::chmod(folder.file(c.target).c_str(), 0640);
    }
    std::filesystem::create_symlink(c.linkText, folder.file(c.linkName));
    if (c.secondLink.first) std::filesystem::create_symlink(c.secondLink.second, folder.file(c.secondLink.first));

    writeFile(vantel::test::bytes("new"), URL::fileURL(folder.file(c.linkName)), WriteMode::atomic);
    EXPECT_EQ(vantel::test::readText(folder.file(c.target)), "new") << c.what;
    EXPECT_EQ(kindAt(folder.file(c.linkName)), S_IFLNK) << c.what;
    EXPECT_EQ(std::filesystem::read_symlink(folder.file(c.linkName)), c.linkText) << c.what;
    struct stat info {};
    ::stat(folder.file(c.target).c_str(), &info);
    if (c.targetExists) {
      EXPECT_EQ(info.st_mode & 0777, 0640u) << c.what;
    }
    EXPECT_EQ(folder.listing(), c.listingAfter) << c.what;

    // Without replacing, a link is a file that exists, whether it leads anywhere or not.
    vantel::test::writeText(folder.file(c.target), "kept");
    if (!c.targetExists) std::filesystem::remove(folder.file(c.target));
    EXPECT_EQ(failure([&] {
                writeFile(vantel::test::bytes("new"), URL::fileURL(folder.file(c.linkName)),
                          WriteMode::atomicWithoutReplacing);
              }).first,
              CocoaError::fileWriteFileExists)
        << c.what;
    EXPECT_EQ(kindAt(folder.file(c.linkName)), S_IFLNK) << c.what;
    if (c.targetExists) {
      EXPECT_EQ(vantel::test::readText(folder.file(c.target)), "kept") << c.what;
    }
  }

  TemporaryFolder folder;
  std::filesystem::create_symlink("loop-b", folder.file("loop-a"));
  std::filesystem::create_symlink("loop-a", folder.file("loop-b"));
  EXPECT_EQ(failure([&] { writeFile(vantel::test::bytes("x"), URL::fileURL(folder.file("loop-a"))); }).first,
            CocoaError::fileWriteUnknown);
  EXPECT_EQ(folder.listing(), "loop-a\nloop-b\n");
}

TEST(WriteFile, RefusesWhatIsNotARegularFileAndLeavesItAlone) {
  const Deadline deadline;
  for (const Node node : {Node::fifo, Node::socket, Node::device, Node::folder}) {
    for (const bool throughLink : {false, true}) {
      for (const WriteMode mode : {WriteMode::atomic, WriteMode::atomicWithoutReplacing, WriteMode::inPlace}) {
        TemporaryFolder folder;
        const std::string node_ = folder.file("node");
        if (!makeNode(node, node_)) continue;
        const std::string target = throughLink ? folder.file("link") : node_;
        if (throughLink) std::filesystem::create_symlink("node", target);
        const std::string listing = folder.listing();
        const mode_t kind = kindAt(node_);
        const std::string what = std::string(nameOf(node)) + (throughLink ? " through a link" : "") + ", mode " +
                                 std::to_string(static_cast<int>(mode));

        const auto [code, message] =
            failure([&] { writeFile(vantel::test::bytes("new"), URL::fileURL(target), mode); });
        if (mode == WriteMode::atomicWithoutReplacing) {
          EXPECT_EQ(code, CocoaError::fileWriteFileExists) << what;
        } else {
          EXPECT_EQ(code, CocoaError::fileWriteUnknown) << what;
          EXPECT_EQ(message, "The file \"" + target + "\" couldn't be saved because it is not a regular file.") << what;
        }
        EXPECT_EQ(kindAt(node_), kind) << what;
        EXPECT_EQ(folder.listing(), listing) << what;
      }
    }
  }
}

TEST(WriteFile, NamesUpToTheFolderLimitSave) {
  for (const std::size_t length : {250, 255}) {
    TemporaryFolder folder;
    const URL url = URL::fileURL(folder.file(std::string(length, 'n')));
    writeFile(vantel::test::bytes("first"), url, WriteMode::atomicWithoutReplacing);
    writeFile(vantel::test::bytes("second"), url, WriteMode::atomic);
    EXPECT_EQ(vantel::test::text(readFile(url)), "second") << length;
    EXPECT_EQ(folder.listing(), std::string(length, 'n') + "\n");
  }
}

// A child that is killed while it writes: the file-size limit stops the
// write part-way, and the signal that brings turns into SIGKILL, which no
// clean-up can follow.
void killHandler(int) { ::kill(::getpid(), SIGKILL); }

TEST(WriteFile, AWriteKilledMidwayLeavesNothingBehind) {
  const std::pair<WriteMode, bool> cases[] = {
      {WriteMode::atomic, true}, {WriteMode::atomic, false}, {WriteMode::atomicWithoutReplacing, false}};
  for (const auto& [mode, replacing] : cases) {
    TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    if (replacing) vantel::test::writeText(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct rlimit limits {
        1 << 16, 1 << 16
      };
      ::setrlimit(RLIMIT_FSIZE, &limits);
      struct rlimit noCore {};
      ::setrlimit(RLIMIT_CORE, &noCore);
      std::signal(SIGXFSZ, killHandler);
      try {
        writeFile(Data(1 << 20, 'x'), URL::fileURL(path), mode);
      } catch (...) {
      }
      ::_exit(0);  // not reached when the kill came mid-write
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-write";
    EXPECT_EQ(folder.listing(), replacing ? "p.color-palette\n" : "") << static_cast<int>(mode);
    if (replacing) {
      EXPECT_EQ(vantel::test::readText(path), "old");
    }
  }
}

TEST(WriteFile, InPlaceRemovesAFileItTruncatedWhenTheWriteFails) {
  TemporaryFolder folder;
  const std::string path = folder.file("thumb.png");
  vantel::test::writeText(path, "old");
  // The write fails after the truncation: the file, which would hold a part
  // of the content, goes.
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const int code = failure([&] { writeFile(Data(4096, 'x'), URL::fileURL(path), WriteMode::inPlace); }).first;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(code, CocoaError::fileWriteUnknown);
  EXPECT_EQ(folder.listing(), "");
}

// A streamed write puts the same bytes in place as a whole one, however the
// producer cuts them; a producer that throws leaves what a failed write does.
TEST(WriteFile, StreamedWritesEndAsWholeOnes) {
  std::string expected;
  const auto produce = [&expected](ByteSink& sink) {
    // Pieces below, at and far beyond the sink's own buffer.
    for (const std::size_t size : {1u, 100u, 65536u, 3u, 300000u, 65535u}) {
      const std::string piece(size, static_cast<char>('a' + size % 26));
      sink.write(piece.data(), piece.size());
      expected += piece;
    }
  };
  struct Failure {};
  const auto thrower = [](ByteSink& sink) {
    sink.write("part", 4);
    throw Failure{};
  };
  for (const WriteMode mode : {WriteMode::atomic, WriteMode::atomicWithoutReplacing, WriteMode::inPlace}) {
    TemporaryFolder folder;
    const std::string path = folder.file("p.color-palette");
    expected.clear();
    writeFile(URL::fileURL(path), mode, produce);
    EXPECT_EQ(vantel::test::readText(path), expected) << static_cast<int>(mode);

    const std::string fresh = folder.file("new.color-palette");
    EXPECT_THROW(writeFile(URL::fileURL(fresh), mode, thrower), Failure);
    EXPECT_EQ(folder.listing(), "p.color-palette\n") << static_cast<int>(mode);
    if (mode == WriteMode::atomicWithoutReplacing) continue;
    EXPECT_THROW(writeFile(URL::fileURL(path), mode, thrower), Failure);
    if (mode == WriteMode::atomic) {
      EXPECT_EQ(vantel::test::readText(path), expected);
      EXPECT_EQ(folder.listing(), "p.color-palette\n");
    } else {
      EXPECT_EQ(folder.listing(), "");  // truncated, so removed
    }
  }
}

}  // namespace

TEST(SameFile, IsTheFileAnyNameLeadsTo) {
  TemporaryFolder folder;
  vantel::test::writeText(folder.file("a.gpl"), "a");
  vantel::test::writeText(folder.file("b.gpl"), "a");
  std::filesystem::create_directory(folder.file("sub"));
  std::filesystem::create_symlink("../a.gpl", folder.file("sub/link"));
  std::filesystem::create_hard_link(folder.file("a.gpl"), folder.file("hard"));
  const URL a = URL::fileURL(folder.file("a.gpl"));
  for (const char* same : {"a.gpl", "sub/link", "hard", "sub/../a.gpl", "./a.gpl"})
    EXPECT_TRUE(isSameFile(a, URL::fileURL(folder.file(same)))) << same;
  for (const char* other : {"b.gpl", "missing.gpl", "sub"})
    EXPECT_FALSE(isSameFile(a, URL::fileURL(folder.file(other)))) << other;
  EXPECT_FALSE(isSameFile(URL::fileURL(folder.file("missing.gpl")), URL::fileURL(folder.file("missing.gpl"))));
}
