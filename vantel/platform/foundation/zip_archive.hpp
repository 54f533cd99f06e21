#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vantel/platform/foundation/data.hpp"

namespace vantel::platform {

/// A zip archive that cannot be read, or an entry that may not be.
class ZipError : public std::exception {
 public:
  enum Case { notAnArchive, tooManyEntries, unreadableEntry, entryTooLarge };

  explicit ZipError(Case value) : value(value) {}
  /// The fixed description of the case.
  const char* what() const noexcept override;
  bool operator==(const ZipError& other) const { return value == other.value; }

  Case value;
};

/// A read-only zip archive over bytes held by the caller, for readers of
/// zip-based formats. Nothing it is told about an entry's size is trusted:
/// every read inflates at most one byte beyond the caller's limit. One
/// thread at a time: the reader keeps state even for reads.
class ZipArchive {
 public:
  /// Archives hold a few entries; a directory claiming more is refused
  /// before any of it is read.
  static constexpr std::size_t defaultMaximumEntries = 4096;

  /// Opens the archive; `bytes` must outlive it. `notAnArchive` when the
  /// data is no zip archive or its directory is damaged, `tooManyEntries`
  /// when the directory lists (or has room for) more than `maximumEntries`.
  static ZipArchive open(std::span<const std::uint8_t> bytes, std::size_t maximumEntries = defaultMaximumEntries);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  std::size_t entryCount() const;
  /// The name of the entry at `index` (below `entryCount()`), as stored.
  std::string name(std::size_t index) const;
  /// The index of the entry whose name is exactly `name`; nothing when
  /// there is none.
  std::optional<std::size_t> find(std::string_view name) const;
  /// The entry's contents. `entryTooLarge` as soon as more than `limit`
  /// bytes come out; `unreadableEntry` for damaged, encrypted or neither
  /// stored nor deflated data.
  Data read(std::size_t index, std::size_t limit) const;
  /// The named entry's contents as `read` gives them; nothing when there is
  /// no such entry.
  std::optional<Data> read(std::string_view name, std::size_t limit) const;

 private:
  struct Archive;
  explicit ZipArchive(std::unique_ptr<Archive> archive);
  std::unique_ptr<Archive> archive_;
};

}  // namespace vantel::platform
