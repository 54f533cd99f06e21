#include "cli/output_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/failures.hpp"
#include "cli/palette_files.hpp"
#include "vantel/platform/foundation/cocoa_error.hpp"

namespace vantel::cli {
namespace {

const char* const existsMessage = "already exists (use --force to replace it)";

int writeErrorCode(int error) {
  using platform::CocoaError;
  if (error == EACCES || error == EPERM) return CocoaError::fileWriteNoPermission;
  if (error == ENOSPC || error == EDQUOT) return CocoaError::fileWriteOutOfSpace;
  if (error == EROFS) return CocoaError::fileWriteVolumeReadOnly;
  return CocoaError::fileWriteUnknown;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

OutputFile::OutputFile(std::string path, bool replace) : path_(std::move(path)), replace_(replace) {
  if (isStandardStream(path_)) {
    standardOutput_ = true;
    stream_ = stdout;
    return;
  }
  struct stat existing {};
  const bool exists = ::lstat(path_.c_str(), &existing) == 0;
  if (exists && !replace_) throw FileFailure(path_, existsMessage);

  const auto slash = path_.rfind('/');
  std::string name = folderOf(path_) + "/." + (slash == std::string::npos ? path_ : path_.substr(slash + 1));
  name += ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) fail(errno);
  temporary_ = name;
  // mkstemp makes the file 0600; a new file gets the usual 0666 less the
  // umask, a replaced one keeps its permissions.
  mode_t mode = 0;
  if (exists && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    ::close(fd);
    fail(error);
  }
  if (::fchmod(fd, mode) != 0) fail(errno);
  std::setvbuf(stream_, nullptr, _IOFBF, 1 << 20);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
  if (standardOutput_) return;
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void OutputFile::fail(int error) {
  discard();
  throw FileFailure(displayName(path_), platform::CocoaError(writeErrorCode(error), path_, error).what());
}

void OutputFile::commit() {
  if (standardOutput_) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail(errno);
    return;
  }
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail(errno);
  if (::fsync(::fileno(stream_)) != 0) fail(errno);
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) fail(errno);
  if (replace_) {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
  } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
    // The check and the move are one step, so a file made meanwhile is kept;
    // where the file system has no such rename, a hard link keeps it too.
    if (errno == EEXIST) {
      discard();
      throw FileFailure(path_, existsMessage);
    }
    if (errno != EINVAL && errno != ENOSYS) fail(errno);
    if (::link(temporary_.c_str(), path_.c_str()) != 0) {
      if (errno == EEXIST) {
        discard();
        throw FileFailure(path_, existsMessage);
      }
      fail(errno);
    }
    ::unlink(temporary_.c_str());
  }
  temporary_.clear();
}

}  // namespace vantel::cli
