#include "vantel/platform/foundation/file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "vantel/platform/foundation/cocoa_error.hpp"
#include "vantel/platform/foundation/uuid.hpp"

namespace vantel::platform {
namespace {

// Closes a descriptor on every path out of a scope.
struct FileDescriptor {
  int fd = -1;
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

bool writeAll(int fd, const Data& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A fresh name beside the target; the random part comes from the UUID source,
// which costs no system call.
std::string temporaryPath(const URL& url) {
  const std::string suffix = UUID::random().uuidString().substr(0, 8);
  return url.deletingLastPathComponent()
      .appendingPathComponent("." + url.lastPathComponent() + "." + suffix + ".tmp")
      .path();
}

void writeAtomically(const Data& data, const URL& url, bool replace) {
  std::string temp;
  FileDescriptor file;
  // O_EXCL with mode 0666 lets the kernel apply the umask, as for any new file.
  for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
    temp = temporaryPath(url);
    file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd < 0 && errno != EEXIST) throwWriteError(url, errno);
  }
  if (file.fd < 0) throwWriteError(url, EEXIST);

  auto fail = [&](int error) {
    ::unlink(temp.c_str());
    throwWriteError(url, error);
  };
  // Replacing a file keeps its permissions.
  struct stat existing {};
  if (::stat(url.path().c_str(), &existing) == 0 && ::fchmod(file.fd, existing.st_mode & 07777) != 0) fail(errno);
  if (!writeAll(file.fd, data)) fail(errno);
  if (::fsync(file.fd) != 0) fail(errno);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) fail(errno);
  if (replace) {
    if (::rename(temp.c_str(), url.path().c_str()) != 0) fail(errno);
    return;
  }
  // The check and the move are one step, so a file made meanwhile is kept.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, url.path().c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) {
    if (errno == EEXIST) {
      ::unlink(temp.c_str());
      throw CocoaError(CocoaError::fileWriteFileExists, url.path());
    }
    fail(errno);
  }
  // A file system without that rename: a hard link cannot replace either.
  if (::link(temp.c_str(), url.path().c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    if (error == EEXIST) throw CocoaError(CocoaError::fileWriteFileExists, url.path());
    throwWriteError(url, error);
  }
  ::unlink(temp.c_str());
}

void writeInPlace(const Data& data, const URL& url) {
  FileDescriptor file{::open(url.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
  if (file.fd < 0) throwWriteError(url, errno);
  if (!writeAll(file.fd, data)) throwWriteError(url, errno);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) throwWriteError(url, errno);
}

}  // namespace

Data readFile(const URL& url) { return readFile(url, SIZE_MAX); }

Data readFile(const URL& url, std::size_t maximumBytes) {
  FileDescriptor file{::open(url.path().c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throwReadError(url, errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throwReadError(url, errno);
  if (S_ISDIR(info.st_mode)) throwReadError(url, EISDIR);

  // Regular files are read straight into a buffer of their size; anything
  // else grows as it comes.
  Data data(S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
  std::size_t used = 0;
  for (;;) {
    // When the buffer is full, a small probe tells the end of the file from
    // more data without doubling the buffer first.
    std::uint8_t probe[4096];
    const bool full = used == data.size();
    std::uint8_t* target = full ? probe : data.data() + used;
    const std::size_t room = full ? sizeof probe : data.size() - used;
    const ssize_t n = ::read(file.fd, target, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwReadError(url, errno);
    }
    if (n == 0) break;
    if (full) {
      data.resize(std::max<std::size_t>(used * 2, 65536));
      std::memcpy(data.data() + used, probe, static_cast<std::size_t>(n));
    }
    used += static_cast<std::size_t>(n);
    if (used > maximumBytes) throw CocoaError(CocoaError::fileReadTooLarge, url.path());
  }
  data.resize(used);
  return data;
}

void writeFile(const Data& data, const URL& url, WriteMode mode) {
  if (mode == WriteMode::inPlace)
    writeInPlace(data, url);
  else
    writeAtomically(data, url, mode == WriteMode::atomic);
}

}  // namespace vantel::platform
