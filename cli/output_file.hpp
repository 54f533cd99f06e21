#pragma once

#include <cstdio>
#include <string>

namespace vantel::cli {

/// Where a command writes: standard output for "-"; for any other path a new
/// file beside it, streamed into and put in the path's place by `commit` in
/// one step, so that a failure (or a process that stops early) leaves the
/// path as it was. Without `replace`, an existing file at the path is kept
/// and the output fails with "already exists".
class OutputFile {
 public:
  OutputFile(std::string path, bool replace);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Removes the new file unless it was committed.
  ~OutputFile();

  std::FILE* stream() const { return stream_; }
  bool isStandardOutput() const { return standardOutput_; }

  /// Flushes and, for a file, syncs it and moves it into place. Throws
  /// `FileFailure` naming the path.
  void commit();

 private:
  // Closes and removes the new file, if there is one.
  void discard();
  [[noreturn]] void fail(int error);

  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  bool replace_ = false;
  bool standardOutput_ = false;
};

}  // namespace vantel::cli
