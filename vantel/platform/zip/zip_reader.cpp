// minizip's side of the zip archive: the platform has checked the end
// records' counts and sizes before an archive gets here. minizip reads the
// directory and the local headers over the caller's bytes; an entry's data
// are taken from those bytes and inflated here with zlib, so that nothing
// but the stream itself decides where an entry ends.
#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/platform/foundation/zip_archive.hpp"
#include "vantel/platform/zip/zip_library.hpp"

namespace vantel::platform::zip {
namespace {

// The caller's bytes as minizip's file: one position, no copies.
struct Memory {
  const std::uint8_t* bytes;
  std::uint64_t size;
  std::uint64_t position = 0;
};

voidpf openMemory(voidpf opaque, const void*, int) { return opaque; }

uLong readMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto& memory = *static_cast<Memory*>(stream);
  if (memory.position >= memory.size) return 0;
  const std::uint64_t count = std::min<std::uint64_t>(size, memory.size - memory.position);
  std::memcpy(buffer, memory.bytes + memory.position, static_cast<std::size_t>(count));
  memory.position += count;
  return static_cast<uLong>(count);
}

uLong writeMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tellMemory(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->position; }

// Positions past the end are allowed, as for a file; reads there give
// nothing. Only a position that does not fit in 64 bits fails.
long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto& memory = *static_cast<Memory*>(stream);
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = memory.position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = memory.size;
  else if (origin != ZLIB_FILEFUNC_SEEK_SET)
    return -1;
  if (offset > std::numeric_limits<std::uint64_t>::max() - base) return -1;
  memory.position = base + offset;
  return 0;
}

int closeMemory(voidpf, voidpf) { return 0; }
int errorMemory(voidpf, voidpf) { return 0; }

std::uint64_t le(const Memory& memory, std::uint64_t offset, int size) {
  std::uint64_t value = 0;
  for (int i = size; i-- > 0;) value = value << 8 | memory.bytes[offset + static_cast<std::uint64_t>(i)];
  return value;
}

// The last place in the final 64 KiB where `signature` starts, as minizip
// looks for its end records.
std::optional<std::uint64_t> lastSignature(const Memory& memory, const char (&signature)[5]) {
  if (memory.size < 4) return std::nullopt;
  const std::uint64_t first = memory.size - std::min<std::uint64_t>(memory.size, 0xFFFF);
  for (std::uint64_t at = memory.size - 4 + 1; at-- > first;)
    if (std::memcmp(memory.bytes + at, signature, 4) == 0) return at;
  return std::nullopt;
}

// The byte size of the directory that minizip has opened: from the ZIP64
// record that the last locator points to, if that holds one, else from the
// last end record. Nothing when the directory does not end right where
// that record starts (minizip would take the difference for bytes put
// before the archive and look for everything that far off), or when the
// end record's comment runs past the file: minizip checks neither, nor
// the entries against the size.
std::optional<std::uint64_t> directorySize(const Memory& memory) {
  const auto end = lastSignature(memory, "PK\x05\x06");
  if (!end || memory.size - *end < 22 || memory.size - *end - 22 < le(memory, *end + 20, 2)) return std::nullopt;
  std::uint64_t record = *end, size = le(memory, *end + 12, 4), offset = le(memory, *end + 16, 4);
  if (const auto locator = lastSignature(memory, "PK\x06\x07"); locator && memory.size - *locator >= 20) {
    const std::uint64_t zip64 = le(memory, *locator + 8, 8);
    if (le(memory, *locator + 4, 4) == 0 && le(memory, *locator + 16, 4) == 1 && zip64 < memory.size &&
        memory.size - zip64 >= 4 && le(memory, zip64, 4) == 0x06064b50) {
      if (memory.size - zip64 < 56) return std::nullopt;
      record = zip64;
      size = le(memory, zip64 + 40, 8);
      offset = le(memory, zip64 + 48, 8);
    }
  }
  if (offset > record || record - offset != size) return std::nullopt;
  return size;
}

constexpr std::uint64_t directoryEntrySize = 46;

// Whether `text` is made of UTF-8 sequences, by their bytes' pattern alone.
bool utf8Shaped(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const std::size_t more = lead < 0x80             ? 0
                             : (lead & 0xE0) == 0xC0 ? 1
                             : (lead & 0xF0) == 0xE0 ? 2
                             : (lead & 0xF8) == 0xF0 ? 3
                                                     : 4;
    if (more == 4 || text.size() - i < more) return false;
    for (const std::size_t last = i + more; i < last; ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

struct Archive {
  Memory memory;
  unzFile file = nullptr;
  // The position of each entry in the directory, and its stored name.
  std::vector<unz64_file_pos> positions;
  std::vector<std::string> names;

  Archive(const std::uint8_t* bytes, std::size_t size) : memory{bytes, size} {}
  ~Archive() {
    if (file != nullptr) unzClose(file);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Lists every entry: the directory must hold exactly as many as it
  // declares, filling exactly its declared size.
  bool list() {
    unz_global_info64 global;
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK) return false;
    const auto size = directorySize(memory);
    // The platform has bounded both; an entry takes 46 bytes at least.
    if (!size || global.number_entry > *size / directoryEntrySize) return false;
    positions.reserve(static_cast<std::size_t>(global.number_entry));
    names.reserve(static_cast<std::size_t>(global.number_entry));
    std::uint64_t listed = 0;
    std::vector<char> name(0x10000 + 1), comment(0x10000 + 1);
    for (std::uint64_t i = 0; i < global.number_entry; ++i) {
      if ((i == 0 ? unzGoToFirstFile(file) : unzGoToNextFile(file)) != UNZ_OK) return false;
      unz_file_info64 info;
      unz64_file_pos position;
      if (unzGetCurrentFileInfo64(file, &info, name.data(), 0x10000, nullptr, 0, comment.data(), 0x10000) != UNZ_OK ||
          unzGetFilePos64(file, &position) != UNZ_OK)
        return false;
      // An entry marked as UTF-8 must be.
      if ((info.flag & 0x800) != 0 &&
          !(utf8Shaped({name.data(), info.size_filename}) && utf8Shaped({comment.data(), info.size_file_comment})))
        return false;
      listed += directoryEntrySize + info.size_filename + info.size_file_extra + info.size_file_comment;
      if (listed > *size) return false;
      positions.push_back(position);
      // A NUL inside a name reads as a space, so that the name stays whole.
      std::replace(name.begin(), name.begin() + info.size_filename, '\0', ' ');
      names.emplace_back(name.data(), info.size_filename);
    }
    return listed == *size;
  }
};

Archive& archiveOf(void* archive) { return *static_cast<Archive*>(archive); }

struct InflateEnder {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// How much to take next: at most one byte beyond the limit.
std::size_t wanted(const Data& contents, std::size_t limit, std::size_t chunk) {
  const std::size_t room = limit - contents.size();
  return room < chunk ? room + 1 : chunk;
}

int readStored(std::span<const std::uint8_t> data, std::size_t limit, Data& contents) {
  if (data.size() > limit) return ZipError::entryTooLarge;
  contents.assign(data.begin(), data.end());
  return ok;
}

int readDeflated(std::span<const std::uint8_t> data, std::size_t limit, Data& contents) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return ZipError::unreadableEntry;
  const std::unique_ptr<z_stream, InflateEnder> ender(&stream);
  std::uint8_t chunk[1 << 16];
  std::size_t used = 0;
  for (;;) {
    if (stream.avail_in == 0) {
      // The stream must end before the entry's compressed data does.
      if (used == data.size()) return ZipError::unreadableEntry;
      const std::size_t count = std::min<std::size_t>(data.size() - used, 1 << 20);
      stream.next_in = const_cast<Bytef*>(data.data() + used);
      stream.avail_in = static_cast<uInt>(count);
      used += count;
    }
    const std::size_t room = wanted(contents, limit, sizeof chunk);
    stream.next_out = chunk;
    stream.avail_out = static_cast<uInt>(room);
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return ZipError::unreadableEntry;
    const std::size_t produced = room - stream.avail_out;
    if (produced > limit - contents.size()) return ZipError::entryTooLarge;
    contents.insert(contents.end(), chunk, chunk + produced);
    if (status == Z_STREAM_END) return ok;
  }
}

}  // namespace

void* open(const std::uint8_t* bytes, std::size_t size, int& failure) {
  failure = ZipError::notAnArchive;
  auto archive = std::make_unique<Archive>(bytes, size);
  zlib_filefunc64_def functions{openMemory, readMemory,  writeMemory, tellMemory,
                                seekMemory, closeMemory, errorMemory, &archive->memory};
  archive->file = unzOpen2_64(nullptr, &functions);
  if (archive->file == nullptr || !archive->list()) return nullptr;
  failure = ok;
  return archive.release();
}

void close(void* archive) { delete &archiveOf(archive); }

std::size_t entryCount(void* archive) { return archiveOf(archive).names.size(); }

const char* entryName(void* archive, std::size_t index) {
  const Archive& a = archiveOf(archive);
  return index < a.names.size() ? a.names[index].c_str() : nullptr;
}

std::int64_t find(void* archive, const char* name) {
  const Archive& a = archiveOf(archive);
  const auto found = std::find(a.names.begin(), a.names.end(), std::string_view(name));
  return found == a.names.end() ? -1 : static_cast<std::int64_t>(found - a.names.begin());
}

int read(void* archive, std::size_t index, std::size_t limit, Data& contents) {
  Archive& a = archiveOf(archive);
  if (index >= a.positions.size() || unzGoToFilePos64(a.file, &a.positions[index]) != UNZ_OK)
    return ZipError::unreadableEntry;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(a.file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return ZipError::unreadableEntry;
  // Only the two methods the formats use: other decoders (bzip2, xz) would
  // take memory that the entry's own header asks for. Bit 0 marks
  // encryption of any kind.
  const bool stored = info.compression_method == 0;
  const bool deflated = info.compression_method == Z_DEFLATED;
  if ((!stored && !deflated) || (info.flag & 1) != 0) return ZipError::unreadableEntry;

  // minizip checks the local header against the directory and finds the
  // data; it is inflated here, since minizip would stop at the declared
  // size and never see a stream that goes on. Data cut short by the end of
  // the file are read as far as they go.
  int method = 0;
  if (unzOpenCurrentFile2(a.file, &method, nullptr, 1) != UNZ_OK) return ZipError::unreadableEntry;
  const std::uint64_t start = unzGetCurrentFileZStreamPos64(a.file);
  unzCloseCurrentFile(a.file);
  const std::uint64_t available = start < a.memory.size ? a.memory.size - start : 0;
  const std::span<const std::uint8_t> data(
      a.memory.bytes + (available > 0 ? start : 0),
      static_cast<std::size_t>(std::min<std::uint64_t>(info.compressed_size, available)));
  // The declared size is only a hint for the one allocation an honest entry
  // needs: a lie costs at most `limit` bytes of address space, never touched.
  contents.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(info.uncompressed_size, limit)));
  const int result = stored ? readStored(data, limit, contents) : readDeflated(data, limit, contents);
  if (result != ok) return result;
  const uLong crc = crc32_z(crc32(0, nullptr, 0), contents.data(), contents.size());
  return crc == info.crc ? ok : ZipError::unreadableEntry;
}

}  // namespace vantel::platform::zip

extern "C" __attribute__((visibility("default"))) const vantel::platform::zip::Library vantelZipLibrary{
    vantel::platform::zip::Library::currentVersion,
    vantel::platform::zip::open,
    vantel::platform::zip::close,
    vantel::platform::zip::entryCount,
    vantel::platform::zip::entryName,
    vantel::platform::zip::find,
    vantel::platform::zip::read,
};
