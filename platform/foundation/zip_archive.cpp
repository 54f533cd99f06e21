#include "vantel/platform/foundation/zip_archive.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string>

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
// libzip looks for end records in this many final bytes: the largest
// comment, the record and a ZIP64 locator before it.
constexpr std::size_t endSearchSize = 0xFFFF + endRecordSize + zip64LocatorSize;
// A real archive has one end record; a comment may hold a stray signature.
constexpr std::size_t maximumEndRecords = 16;
constexpr std::size_t directoryEntryMinimum = 46;

// libzip reads the whole central directory of every end record it finds
// before anything can be asked, and reads entries for as long as the
// directory's byte size allows, whatever count it declares. So the counts
// and sizes of all the end records are checked here first, which bounds
// what libzip allocates by the caller's limit rather than by the file.
void checkEndRecords(std::span<const std::uint8_t> bytes, std::size_t maximumEntries) {
  if (bytes.size() < endRecordSize) throw ZipError(ZipError::notAnArchive);
  const std::size_t maximumDirectoryBytes = maximumEntries * directoryEntryMinimum + (std::size_t{1} << 20);
  const std::size_t start = bytes.size() - std::min(bytes.size(), endSearchSize);
  std::size_t records = 0;
  for (std::size_t at = start; at + endRecordSize <= bytes.size(); ++at) {
    if (bytes[at] != 'P' || !signatureAt(bytes, at, "PK\x05\x06")) continue;
    if (++records > maximumEndRecords) throw ZipError(ZipError::notAnArchive);
    std::uint64_t entries = std::max(le(bytes, at + 8, 2), le(bytes, at + 10, 2));
    std::uint64_t directoryBytes = le(bytes, at + 12, 4);
    if (at >= zip64LocatorSize && signatureAt(bytes, at - zip64LocatorSize, "PK\x06\x07")) {
      const std::uint64_t record = le(bytes, at - zip64LocatorSize + 8, 8);
      if (record < bytes.size() && bytes.size() - record >= zip64EndRecordSize &&
          signatureAt(bytes, static_cast<std::size_t>(record), "PK\x06\x06")) {
        // The ZIP64 record holds the real values where the end record has
        // its all-ones placeholders.
        const auto r = static_cast<std::size_t>(record);
        const std::uint64_t entries64 = std::max(le(bytes, r + 24, 8), le(bytes, r + 32, 8));
        const std::uint64_t directoryBytes64 = le(bytes, r + 40, 8);
        entries = entries == 0xFFFF ? entries64 : std::max(entries, entries64);
        directoryBytes = directoryBytes == 0xFFFFFFFF ? directoryBytes64 : std::max(directoryBytes, directoryBytes64);
      }
    }
    if (entries > maximumEntries || directoryBytes > maximumDirectoryBytes) throw ZipError(ZipError::tooManyEntries);
  }
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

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
  explicit Archive(zip_t* handle) : handle(handle) {}
  ~Archive() { zip_discard(handle); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  zip_t* handle;
};

ZipArchive::ZipArchive(std::unique_ptr<Archive> archive) : archive_(std::move(archive)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

ZipArchive ZipArchive::open(std::span<const std::uint8_t> bytes, std::size_t maximumEntries) {
  checkEndRecords(bytes, maximumEntries);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    throw ZipError(ZipError::notAnArchive);
  }
  zip_t* handle = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (handle == nullptr) {
    zip_source_free(source);
    throw ZipError(ZipError::notAnArchive);
  }
  auto archive = std::make_unique<Archive>(handle);
  const zip_int64_t count = zip_get_num_entries(handle, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > maximumEntries) throw ZipError(ZipError::tooManyEntries);
  return ZipArchive(std::move(archive));
}

std::size_t ZipArchive::entryCount() const {
  return static_cast<std::size_t>(zip_get_num_entries(archive_->handle, 0));
}

std::string ZipArchive::name(std::size_t index) const {
  const char* stored = zip_get_name(archive_->handle, index, ZIP_FL_ENC_RAW);
  return stored != nullptr ? std::string(stored) : std::string();
}

std::optional<std::size_t> ZipArchive::find(std::string_view name) const {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const zip_int64_t index = zip_name_locate(archive_->handle, std::string(name).c_str(), 0);
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

Data ZipArchive::read(std::size_t index, std::size_t limit) const {
  if (index >= entryCount()) throw ZipError(ZipError::unreadableEntry);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_->handle, index, 0, &stat) != 0) throw ZipError(ZipError::unreadableEntry);
  // Only the two methods the formats use: other decoders (bzip2, xz) would
  // take memory that the entry's own header asks for.
  const bool stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE;
  const bool deflated = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_DEFLATE;
  const bool encrypted = !(stat.valid & ZIP_STAT_ENCRYPTION_METHOD) || stat.encryption_method != ZIP_EM_NONE;
  if ((!stored && !deflated) || encrypted) throw ZipError(ZipError::unreadableEntry);

  const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_->handle, index, 0));
  if (!file) throw ZipError(ZipError::unreadableEntry);
  Data contents;
  // The declared size is only a hint for the one allocation an honest entry
  // needs: a lie costs at most `limit` bytes of address space, never touched.
  if (stat.valid & ZIP_STAT_SIZE) contents.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, limit)));
  std::uint8_t chunk[1 << 16];
  for (;;) {
    // At most one byte beyond the limit is ever inflated.
    const std::size_t room = limit - contents.size();
    const std::size_t wanted = room < sizeof chunk ? room + 1 : sizeof chunk;
    const zip_int64_t got = zip_fread(file.get(), chunk, wanted);
    if (got < 0) throw ZipError(ZipError::unreadableEntry);
    if (got == 0) break;
    if (static_cast<std::size_t>(got) > room) throw ZipError(ZipError::entryTooLarge);
    contents.insert(contents.end(), chunk, chunk + got);
  }
  return contents;
}

std::optional<Data> ZipArchive::read(std::string_view name, std::size_t limit) const {
  const auto index = find(name);
  if (!index) return std::nullopt;
  return read(*index, limit);
}

}  // namespace vantel::platform
