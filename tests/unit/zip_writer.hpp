#pragma once
// Writes small zip archives byte by byte for tests and benchmarks, with
// every header field open to lies: declared sizes, counts, methods, flags.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantel/platform/foundation/data.hpp"

namespace vantel::test {

struct ZipEntry {
  /// `method` 0 is stored, 8 deflated; any other value is written with the
  /// contents as they are.
  ZipEntry(std::string name, platform::Data contents, std::uint16_t method = 8)
      : name(std::move(name)), contents(std::move(contents)), method(method) {}

  /// What the headers claim, when not the truth.
  ZipEntry& claimingSize(std::uint32_t size) {
    declaredSize = size;
    return *this;
  }
  ZipEntry& claimingCRC(std::uint32_t crc) {
    declaredCRC = crc;
    return *this;
  }
  ZipEntry& withFlags(std::uint16_t value) {
    flags = value;
    return *this;
  }

  std::string name;
  platform::Data contents;
  std::uint16_t method;
  std::optional<std::uint32_t> declaredSize;
  std::optional<std::uint32_t> declaredCRC;
  std::uint16_t flags = 0;
};

struct ZipLayout {
  /// The entry count of the end record, when not the truth.
  std::optional<std::uint16_t> declaredEntries = std::nullopt;
  std::string comment = {};
  /// ZIP64 end records, and placeholders in the classic one.
  bool zip64 = false;
  /// The entry count of the ZIP64 end record, when not the truth.
  std::optional<std::uint64_t> declaredEntries64 = std::nullopt;
};

inline platform::Data deflated(const platform::Data& contents) {
  z_stream stream{};
  if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  platform::Data out(deflateBound(&stream, contents.size()));
  stream.next_in = const_cast<Bytef*>(contents.data());
  stream.avail_in = static_cast<uInt>(contents.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

inline platform::Data zipArchive(const std::vector<ZipEntry>& entries, const ZipLayout& layout = {}) {
  platform::Data out, directory;
  auto put = [](platform::Data& to, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  for (const ZipEntry& entry : entries) {
    const platform::Data data = entry.method == 8 ? deflated(entry.contents) : entry.contents;
    const auto crc = entry.declaredCRC.value_or(
        static_cast<std::uint32_t>(crc32(0, entry.contents.data(), static_cast<uInt>(entry.contents.size()))));
    const auto size = entry.declaredSize.value_or(static_cast<std::uint32_t>(entry.contents.size()));
    const auto offset = static_cast<std::uint32_t>(out.size());
    auto header = [&](platform::Data& to, bool central) {
      put(to, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) put(to, 20, 2);  // version made by
      put(to, 20, 2);               // version needed
      put(to, entry.flags, 2);
      put(to, entry.method, 2);
      put(to, 0, 4);  // time and date
      put(to, crc, 4);
      put(to, static_cast<std::uint32_t>(data.size()), 4);
      put(to, size, 4);
      put(to, static_cast<std::uint32_t>(entry.name.size()), 2);
      put(to, 0, 2);  // extra field
      if (central) {
        put(to, 0, 2);  // comment
        put(to, 0, 2);  // disk
        put(to, 0, 2);  // internal attributes
        put(to, 0, 4);  // external attributes
        put(to, offset, 4);
      }
      to.insert(to.end(), entry.name.begin(), entry.name.end());
    };
    header(out, false);
    out.insert(out.end(), data.begin(), data.end());
    header(directory, true);
  }
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  if (layout.zip64) {
    const auto record = static_cast<std::uint32_t>(out.size());
    const std::uint64_t count = layout.declaredEntries64.value_or(entries.size());
    auto put64 = [&](std::uint64_t value) {
      put(out, static_cast<std::uint32_t>(value), 4);
      put(out, static_cast<std::uint32_t>(value >> 32), 4);
    };
    put(out, 0x06064b50, 4);
    put64(44);  // the size of the rest of the record
    put(out, 45, 2);
    put(out, 45, 2);
    put(out, 0, 4);  // disks
    put(out, 0, 4);
    for (const std::uint64_t field : {count, count, std::uint64_t{directory.size()}, std::uint64_t{directoryOffset}})
      put64(field);
    put(out, 0x07064b50, 4);  // the locator
    put(out, 0, 4);
    put64(record);
    put(out, 1, 4);
  }
  const auto count = layout.zip64 ? std::uint16_t{0xFFFF}
                                  : layout.declaredEntries.value_or(static_cast<std::uint16_t>(entries.size()));
  put(out, 0x06054b50, 4);
  put(out, 0, 4);  // disks
  put(out, count, 2);
  put(out, count, 2);
  put(out, layout.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(directory.size()), 4);
  put(out, layout.zip64 ? 0xFFFFFFFF : directoryOffset, 4);
  put(out, static_cast<std::uint32_t>(layout.comment.size()), 2);
  out.insert(out.end(), layout.comment.begin(), layout.comment.end());
  return out;
}

}  // namespace vantel::test
