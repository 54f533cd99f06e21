#include "vantel/platform/foundation/zip_archive.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "vantel/platform/foundation/internal/private_library.hpp"
#include "vantel/platform/zip/zip_library.hpp"

namespace vantel::platform {
namespace {

// Little-endian fields of the end records. Callers check the length first.
std::uint64_t le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[offset + i];
  return value;
}

bool signatureAt(std::span<const std::uint8_t> bytes, std::size_t offset, const char (&signature)[5]) {
  return offset <= bytes.size() && bytes.size() - offset >= 4 && std::memcmp(bytes.data() + offset, signature, 4) == 0;
}

constexpr std::size_t endRecordSize = 22;
constexpr std::size_t zip64LocatorSize = 20;
constexpr std::size_t zip64EndRecordSize = 56;
// The search covers the largest comment, the record and a ZIP64 locator
// before it (the zip reader looks in fewer final bytes).
constexpr std::size_t endSearchSize = 0xFFFF + endRecordSize + zip64LocatorSize;
// A real archive has one end record; a comment may hold a stray signature.
constexpr std::size_t maximumEndRecords = 16;
constexpr std::size_t directoryEntryMinimum = 46;

// The entry count and the directory's byte size of the ZIP64 end record
// that the locator at `at` points to, if it holds one.
std::optional<std::pair<std::uint64_t, std::uint64_t>> zip64Record(std::span<const std::uint8_t> bytes,
                                                                   std::size_t at) {
  const std::uint64_t record = le(bytes, at + 8, 8);
  if (record >= bytes.size() || bytes.size() - record < zip64EndRecordSize ||
      !signatureAt(bytes, static_cast<std::size_t>(record), "PK\x06\x06"))
    return std::nullopt;
  const auto r = static_cast<std::size_t>(record);
  return std::pair(std::max(le(bytes, r + 24, 8), le(bytes, r + 32, 8)), le(bytes, r + 40, 8));
}

// The zip reader walks the whole directory at open, for as many entries as
// the end record it settles on declares, and keeps every name; which record
// that is depends on the reader (minizip takes the last end record, or the
// ZIP64 record of the last locator anywhere in the final bytes). So the
// counts and sizes of all the end records and locators are checked here
// first, which bounds what the reader reads and keeps by the caller's limit
// rather than by the file.
void checkEndRecords(std::span<const std::uint8_t> bytes, std::size_t maximumEntries) {
  if (bytes.size() < endRecordSize) throw ZipError(ZipError::notAnArchive);
  const std::size_t maximumDirectoryBytes = maximumEntries * directoryEntryMinimum + (std::size_t{1} << 20);
  const auto check = [&](std::uint64_t entries, std::uint64_t directoryBytes) {
    if (entries > maximumEntries || directoryBytes > maximumDirectoryBytes) throw ZipError(ZipError::tooManyEntries);
  };
  const std::size_t start = bytes.size() - std::min(bytes.size(), endSearchSize);
  std::size_t records = 0, locators = 0;
  for (std::size_t at = start; at + 4 <= bytes.size(); ++at) {
    if (bytes[at] != 'P') continue;
    // A locator that stands apart from an end record still counts for a
    // reader that looks for locators alone.
    if (at + zip64LocatorSize <= bytes.size() && signatureAt(bytes, at, "PK\x06\x07")) {
      if (++locators > maximumEndRecords) throw ZipError(ZipError::notAnArchive);
      if (const auto record = zip64Record(bytes, at)) check(record->first, record->second);
    }
    if (at + endRecordSize > bytes.size() || !signatureAt(bytes, at, "PK\x05\x06")) continue;
    if (++records > maximumEndRecords) throw ZipError(ZipError::notAnArchive);
    std::uint64_t entries = std::max(le(bytes, at + 8, 2), le(bytes, at + 10, 2));
    std::uint64_t directoryBytes = le(bytes, at + 12, 4);
    if (at >= zip64LocatorSize && signatureAt(bytes, at - zip64LocatorSize, "PK\x06\x07")) {
      if (const auto record = zip64Record(bytes, at - zip64LocatorSize)) {
        // The ZIP64 record holds the real values where the end record has
        // its all-ones placeholders.
        entries = entries == 0xFFFF ? record->first : std::max(entries, record->first);
        directoryBytes = directoryBytes == 0xFFFFFFFF ? record->second : std::max(directoryBytes, record->second);
      }
    }
    check(entries, directoryBytes);
  }
}

}  // namespace

const char* ZipError::what() const noexcept {
  switch (value) {
    case notAnArchive: return "The data is not a readable zip archive.";
    case tooManyEntries: return "The zip archive has more entries than allowed.";
    case unreadableEntry: return "The zip entry is damaged, encrypted or compressed in an unsupported way.";
    case entryTooLarge: return "The zip entry is larger than allowed.";
  }
  return "The data is not a readable zip archive.";
}

struct ZipArchive::Archive {
  explicit Archive(void* handle) : handle(handle) {}
  ~Archive() { library().close(handle); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  static const zip::Library& library() { return privateLibraryTable<zip::Library>("the zip reader"); }
  void* handle;
};

ZipArchive::ZipArchive(std::unique_ptr<Archive> archive) : archive_(std::move(archive)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

ZipArchive ZipArchive::open(std::span<const std::uint8_t> bytes, std::size_t maximumEntries) {
  checkEndRecords(bytes, maximumEntries);
  int failure = zip::ok;
  void* handle = Archive::library().open(bytes.data(), bytes.size(), failure);
  if (handle == nullptr) throw ZipError(static_cast<ZipError::Case>(failure));
  auto archive = std::make_unique<Archive>(handle);
  if (archive->library().entryCount(handle) > maximumEntries) throw ZipError(ZipError::tooManyEntries);
  return ZipArchive(std::move(archive));
}

std::size_t ZipArchive::entryCount() const { return archive_->library().entryCount(archive_->handle); }

std::string ZipArchive::name(std::size_t index) const {
  const char* stored = archive_->library().entryName(archive_->handle, index);
  return stored != nullptr ? std::string(stored) : std::string();
}

std::optional<std::size_t> ZipArchive::find(std::string_view name) const {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::int64_t index = archive_->library().find(archive_->handle, std::string(name).c_str());
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

Data ZipArchive::read(std::size_t index, std::size_t limit) const {
  if (index >= entryCount()) throw ZipError(ZipError::unreadableEntry);
  Data contents;
  const int failure = archive_->library().read(archive_->handle, index, limit, contents);
  if (failure != zip::ok) throw ZipError(static_cast<ZipError::Case>(failure));
  return contents;
}

std::optional<Data> ZipArchive::read(std::string_view name, std::size_t limit) const {
  const auto index = find(name);
  if (!index) return std::nullopt;
  return read(*index, limit);
}

}  // namespace vantel::platform
