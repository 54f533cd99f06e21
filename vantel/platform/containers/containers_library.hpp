#pragma once

// Between the platform's zip archive and XML document and the library that
// holds libzip and libxml2, which a program loads for the first zip- or
// XML-based file it reads. The platform side checks what it can without
// them (end records, markup counts) and throws; this side only calls the
// two libraries. Internal to the platform layer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "vantel/platform/foundation/data.hpp"
#include "vantel/platform/foundation/internal/xml_tree.hpp"
#include "vantel/platform/foundation/xml_document.hpp"

namespace vantel::platform::containers {

/// What a call gives besides its result: `ok`, or the case of the error.
constexpr int ok = -1;

/// The library's one exported object, found by `symbol`.
struct Library {
  static constexpr int currentVersion = 1;
  static constexpr const char* fileName = "libvantel-containers.so";
  static constexpr const char* symbol = "vantelContainersLibrary";

  int version = currentVersion;
  /// An archive over `size` bytes that outlive it, or null with the
  /// `ZipError::Case` in `failure`.
  void* (*openZip)(const std::uint8_t* bytes, std::size_t size, int& failure) = nullptr;
  void (*closeZip)(void* archive) = nullptr;
  std::size_t (*zipEntryCount)(void* archive) = nullptr;
  /// The stored name, or null.
  const char* (*zipEntryName)(void* archive, std::size_t index) = nullptr;
  /// The index of the entry named exactly `name` (NUL-terminated), or -1.
  std::int64_t (*findZipEntry)(void* archive, const char* name) = nullptr;
  /// Reads the entry into `contents`, inflating at most one byte beyond
  /// `limit`: `ok` or a `ZipError::Case`.
  int (*readZipEntry)(void* archive, std::size_t index, std::size_t limit, Data& contents) = nullptr;
  /// Parses checked markup into `tree`, whose arrays are reserved: `ok` or
  /// an `XMLError::Case`, with the parser's message in `detail`.
  int (*parseXML)(const std::uint8_t* bytes, std::size_t size, const XMLDocument::Limits& limits,
                  XMLElement::Tree& tree, std::string& detail) = nullptr;
};

}  // namespace vantel::platform::containers
