#include "vantel/platform/foundation/file_io.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/mapped_pages.hpp"
#include "vantel/platform/foundation/uuid.hpp"

namespace vantel::platform {
namespace {

// Closes a descriptor on every path out of a scope.
struct FileDescriptor {
  int fd = -1;
  FileDescriptor() = default;
  explicit FileDescriptor(int fd_) : fd(fd_) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void throwReadError(const URL& url, int error) {
  int code = CocoaError::fileReadUnknown;
  if (error == ENOENT || error == ENOTDIR)
    code = CocoaError::fileReadNoSuchFile;
  else if (error == EACCES || error == EPERM)
    code = CocoaError::fileReadNoPermission;
  throw CocoaError(code, url.path(), error);
}

[[noreturn]] void throwWriteError(const URL& url, int error) {
  int code = CocoaError::fileWriteUnknown;
  if (error == EACCES || error == EPERM)
    code = CocoaError::fileWriteNoPermission;
  else if (error == ENOSPC || error == EDQUOT)
    code = CocoaError::fileWriteOutOfSpace;
  else if (error == EROFS)
    code = CocoaError::fileWriteVolumeReadOnly;
  throw CocoaError(code, url.path(), error);
}

void refuseUnlessRegularForReading(const URL& url, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throwReadError(url, EISDIR);
  if (!S_ISREG(info.st_mode)) throw CocoaError::notRegularFile(CocoaError::fileReadUnknown, url.path());
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the content to a descriptor: 0 or the errno value of the failed
// write. Whatever it throws passes to the caller.
using Content = std::function<int(int fd)>;

Content contentOf(const Data& data) {
  return [&data](int fd) { return writeAll(fd, data.data(), data.size()) ? 0 : errno; };
}

// A streamed write's bytes, gathered into writes of a useful size. After a
// failed write the rest is dropped, and `finish` tells the error.
class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) { buffer_.reserve(capacity); }

  void write(const void* bytes, std::size_t count) override {
    if (error_ != 0) return;
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    if (count > capacity - buffer_.size()) flush();
    if (count >= capacity) {
      if (error_ == 0 && !writeAll(fd_, first, count)) error_ = errno;
      return;
    }
    buffer_.insert(buffer_.end(), first, first + count);
  }

  int finish() {
    flush();
    return error_;
  }

 private:
  static constexpr std::size_t capacity = std::size_t{1} << 16;

  void flush() {
    if (error_ == 0 && !buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size())) error_ = errno;
    buffer_.clear();
  }

  int fd_;
  int error_ = 0;
  std::vector<std::uint8_t> buffer_;
};

Content contentOf(const std::function<void(ByteSink&)>& produce) {
  return [&produce](int fd) {
    DescriptorSink sink(fd);
    produce(sink);
    return sink.finish();
  };
}

// Where a write goes: a folder and a name in it.
struct Destination {
  std::string folder;
  std::string name;
  // The permissions of the regular file that is replaced, when there is one.
  std::optional<mode_t> mode;
};

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

Destination destinationAt(const URL& url, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  Destination destination{folderOf(path), slash == std::string::npos ? path : path.substr(slash + 1), std::nullopt};
  // "folder/" names no file that could be written.
  if (destination.name.empty()) throwWriteError(url, path.empty() ? ENOENT : EISDIR);
  return destination;
}

// Follows symbolic links at the target, as opening it would, to the file
// that a replacement puts in place: a link's relative text is read from the
// link's own folder, and a dangling link leads to where the new file goes.
Destination replacedDestination(const URL& url) {
  std::string path = url.path();
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) throwWriteError(url, errno);
      return destinationAt(url, path);
    }
    if (S_ISLNK(info.st_mode)) {
      if (links == 40) throwWriteError(url, ELOOP);  // the kernel's own limit
      char target[PATH_MAX];
      const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
      if (length < 0) throwWriteError(url, errno);
      if (static_cast<std::size_t>(length) == sizeof target) throwWriteError(url, ENAMETOOLONG);
      std::string text(target, static_cast<std::size_t>(length));
      path = text.starts_with('/') ? std::move(text) : folderOf(path) + "/" + text;
      continue;
    }
    if (!S_ISREG(info.st_mode)) throw CocoaError::notRegularFile(CocoaError::fileWriteUnknown, url.path());
    Destination destination = destinationAt(url, path);
    destination.mode = info.st_mode & 07777;
    return destination;
  }
}

// A hidden name of a fixed length, so that the target's name may be as long
// as the folder allows. The random part comes from the UUID source, which
// costs no system call.
std::string temporaryName() {
  static constexpr char digits[] = "0123456789abcdef";
  const UUID::Bytes bytes = UUID::random().bytes();
  std::string name = ".vantel-";
  for (std::size_t i = 0; i < 8; ++i) {
    name += digits[bytes[i] >> 4];
    name += digits[bytes[i] & 0xF];
  }
  return name + ".tmp";
}

// The new file gets the replaced file's permissions and the content, and is
// forced to disk before it takes the target's place. 0 or the errno value.
int fill(int fd, const Content& content, std::optional<mode_t> mode) {
  if (mode && ::fchmod(fd, *mode) != 0) return errno;
  if (const int error = content(fd)) return error;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Gives the unnamed file `fd` the name `name` in `folder`: 0 or the errno value.
int linkUnnamed(int fd, int folder, const std::string& name) {
  char link[32] = "/proc/self/fd/";
  const std::size_t prefix = std::char_traits<char>::length(link);
  *std::to_chars(link + prefix, link + sizeof link - 1, fd).ptr = '\0';
  if (::linkat(AT_FDCWD, link, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // No /proc (some sandboxes): the descriptor itself, which only a process
  // allowed to search every folder may link.
  return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Whether linking an unnamed file failed because it cannot be done here at
// all, rather than for a reason a named file would meet too.
bool cannotLinkUnnamed(int error) { return error == ENOENT || error == EPERM; }

// Writes through an unnamed file (O_TMPFILE) in the target's folder: until
// it is linked there, nothing of it outlives the process, however that
// ends, nor when the content throws. False when the file system has no
// unnamed files or they cannot be linked here, with nothing left behind.
bool writeUnnamed(const Content& content, const URL& url, int folder, const Destination& to, bool replace) {
  FileDescriptor file{::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
  if (file.fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    throwWriteError(url, errno);
  }
  if (const int error = fill(file.fd, content, to.mode)) throwWriteError(url, error);
  if (!replace) {
    // The link fails when anything has the name, so the check and the step
    // are one: a file made meanwhile is kept.
    const int error = linkUnnamed(file.fd, folder, to.name);
    if (error == EEXIST) throw CocoaError(CocoaError::fileWriteFileExists, url.path());
    if (cannotLinkUnnamed(error)) return false;
    if (error != 0) throwWriteError(url, error);
    return true;
  }
  // A link cannot replace a file: the file takes a name of its own and is
  // renamed over the target at once, so only a kill between those two calls
  // could leave it behind.
  std::string temporary;
  for (int attempt = 0;; ++attempt) {
    temporary = temporaryName();
    const int error = linkUnnamed(file.fd, folder, temporary);
    if (error == 0) break;
    if (cannotLinkUnnamed(error)) return false;
    if (error != EEXIST || attempt == 15) throwWriteError(url, error);
  }
  if (::renameat(folder, temporary.c_str(), folder, to.name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    throwWriteError(url, error);
  }
  return true;
}

// For file systems without unnamed files: a named hidden file, removed on
// every failure that the process survives, a content that throws too.
void writeNamed(const Content& content, const URL& url, int folder, const Destination& to, bool replace) {
  std::string temporary;
  FileDescriptor file;
  // O_EXCL with mode 0666 lets the kernel apply the umask, as for any new file.
  for (int attempt = 0; file.fd < 0; ++attempt) {
    temporary = temporaryName();
    file.fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd < 0 && (errno != EEXIST || attempt == 15)) throwWriteError(url, errno);
  }
  const auto fail = [&](int error) {
    ::unlinkat(folder, temporary.c_str(), 0);
    throwWriteError(url, error);
  };
  int filled = 0;
  try {
    filled = fill(file.fd, content, to.mode);
  } catch (...) {
    ::unlinkat(folder, temporary.c_str(), 0);
    throw;
  }
  if (filled != 0) fail(filled);
  if (::close(std::exchange(file.fd, -1)) != 0) fail(errno);
  if (replace) {
    if (::renameat(folder, temporary.c_str(), folder, to.name.c_str()) != 0) fail(errno);
    return;
  }
  // The check and the move are one step, so a file made meanwhile is kept.
  if (::renameat2(folder, temporary.c_str(), folder, to.name.c_str(), RENAME_NOREPLACE) == 0) return;
  int error = errno;
  // A file system without that rename: a hard link cannot replace either.
  if (error == EINVAL || error == ENOSYS)
    error = ::linkat(folder, temporary.c_str(), folder, to.name.c_str(), 0) == 0 ? 0 : errno;
  ::unlinkat(folder, temporary.c_str(), 0);
  if (error == EEXIST) throw CocoaError(CocoaError::fileWriteFileExists, url.path());
  if (error != 0) throwWriteError(url, error);
}

void writeAtomically(const Content& content, const URL& url, bool replace) {
  // Only a replacement follows links; otherwise anything at the name, a
  // link too, is an existing file that is kept.
  const Destination to = replace ? replacedDestination(url) : destinationAt(url, url.path());
  FileDescriptor folder{::open(to.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0) throwWriteError(url, errno);
  if (!writeUnnamed(content, url, folder.fd, to, replace)) writeNamed(content, url, folder.fd, to, replace);
}

void writeInPlace(const Content& content, const URL& url) {
  const char* path = url.path().c_str();
  // As for reading, a FIFO or device is refused before it is opened, and the
  // open neither waits for a FIFO's reader nor truncates: until the
  // descriptor is known to be a regular file, nothing is touched.
  struct stat info {};
  if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode))
    throw CocoaError::notRegularFile(CocoaError::fileWriteUnknown, url.path());
  FileDescriptor file{::open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)};
  if (file.fd < 0) throwWriteError(url, errno);
  if (::fstat(file.fd, &info) != 0) throwWriteError(url, errno);
  if (!S_ISREG(info.st_mode)) throw CocoaError::notRegularFile(CocoaError::fileWriteUnknown, url.path());
  if (::ftruncate(file.fd, 0) != 0) throwWriteError(url, errno);

  // From here the file holds part of the content at most, which is worse
  // than none. The name goes only while it still leads to this file.
  const auto discard = [&] {
    struct stat named {};
    if (::lstat(path, &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
      ::unlink(path);
    else if (file.fd >= 0)
      (void)!::ftruncate(file.fd, 0);
  };
  const auto fail = [&](int error) {
    discard();
    throwWriteError(url, error);
  };
  int written = 0;
  try {
    written = content(file.fd);
  } catch (...) {
    discard();
    throw;
  }
  if (written != 0) fail(written);
  if (::close(std::exchange(file.fd, -1)) != 0) fail(errno);
}

}  // namespace

namespace {

constexpr std::size_t largeBuffer = std::size_t{1} << 20;

}  // namespace

Data readFile(const URL& url, std::size_t maximumBytes) {
  // The kind is checked before the open too: opening some devices acts (a
  // tape rewinds, a watchdog arms). The open does not wait for a FIFO's
  // writer, and the open descriptor's kind is what counts.
  struct stat info {};
  if (::stat(url.path().c_str(), &info) != 0) throwReadError(url, errno);
  refuseUnlessRegularForReading(url, info);
  FileDescriptor file{::open(url.path().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) throwReadError(url, errno);
  if (::fstat(file.fd, &info) != 0) throwReadError(url, errno);
  refuseUnlessRegularForReading(url, info);
  if (static_cast<std::uintmax_t>(info.st_size) > maximumBytes)
    throw CocoaError(CocoaError::fileReadTooLarge, url.path());

  // At most one byte more than the bound is read: enough to tell a file
  // that grew past it. A buffer one byte larger than the file tells its end
  // without growing; files whose size the system does not know (/proc) or
  // that grow meanwhile make it grow.
  const std::size_t most = maximumBytes == SIZE_MAX ? SIZE_MAX : maximumBytes + 1;
  const std::size_t expected = static_cast<std::size_t>(info.st_size) + 1;
  Data data;
  data.reserve(expected);
  // A large file's buffer is mapped in one call rather than a fault a page.
  if (expected >= largeBuffer) mapPagesNow(data.data(), expected);
  data.resize(expected);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) {
      if (used == most) break;
      data.resize(used + std::min(most - used, std::max<std::size_t>(used, 65536)));
    }
    const ssize_t n = ::read(file.fd, data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwReadError(url, errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > maximumBytes) throw CocoaError(CocoaError::fileReadTooLarge, url.path());
  data.resize(used);
  return data;
}

void writeFile(const Data& data, const URL& url, WriteMode mode) {
  if (mode == WriteMode::inPlace)
    writeInPlace(contentOf(data), url);
  else
    writeAtomically(contentOf(data), url, mode == WriteMode::atomic);
}

void writeFile(const URL& url, WriteMode mode, const std::function<void(ByteSink&)>& produce) {
  if (mode == WriteMode::inPlace)
    writeInPlace(contentOf(produce), url);
  else
    writeAtomically(contentOf(produce), url, mode == WriteMode::atomic);
}

}  // namespace vantel::platform
