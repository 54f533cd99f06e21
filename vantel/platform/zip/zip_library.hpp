#pragma once

// Between the platform's zip archive and the library that holds minizip,
// which a program loads for the first zip-based file it reads. The
// platform side checks the end records first and throws; this side reads
// the directory through minizip and inflates with zlib. Internal to the
// platform layer.

#include <cstddef>
#include <cstdint>

#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform::zip {

/// What a call gives besides its result: `ok`, or the `ZipError::Case`.
constexpr int ok = -1;

/// The library's one exported object, found by `symbol`.
struct Library {
  static constexpr int currentVersion = 1;
  static constexpr const char* fileName = "libvantel-zip.so";
  static constexpr const char* symbol = "vantelZipLibrary";

  int version = currentVersion;
  /// An archive over `size` bytes that outlive it, or null with the
  /// `ZipError::Case` in `failure`.
  void* (*open)(const std::uint8_t* bytes, std::size_t size, int& failure) = nullptr;
  void (*close)(void* archive) = nullptr;
  std::size_t (*entryCount)(void* archive) = nullptr;
  /// The stored name, or null.
  const char* (*entryName)(void* archive, std::size_t index) = nullptr;
  /// The index of the entry named exactly `name` (NUL-terminated), or -1.
  std::int64_t (*find)(void* archive, const char* name) = nullptr;
  /// Reads the entry into `contents`, inflating at most one byte beyond
  /// `limit`: `ok` or a `ZipError::Case`.
  int (*read)(void* archive, std::size_t index, std::size_t limit, Data& contents) = nullptr;
};

}  // namespace vantel::platform::zip
