#pragma once
// A libFuzzer mutator for zip-based formats. Mutating an archive's bytes
// mostly breaks a checksum, so the reader behind the zip layer is rarely
// reached; most of the time this mutates one entry's contents instead and
// writes the archive anew (stored, with right checksums). Now and then it
// mutates the archive's own bytes, which keeps the zip layer fuzzed too.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantel/platform/foundation/zip_archive.hpp"

// libFuzzer's own mutation; absent (null) when the corpus is only replayed.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize)
    __attribute__((weak));

namespace vantel::fuzz {

inline std::uint32_t crc32(const platform::Data& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

inline platform::Data storedZip(const std::vector<std::pair<std::string, platform::Data>>& entries) {
  platform::Data out, directory;
  auto put = [](platform::Data& to, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  for (const auto& [name, contents] : entries) {
    const std::uint32_t crc = crc32(contents), size = static_cast<std::uint32_t>(contents.size());
    const auto offset = static_cast<std::uint32_t>(out.size());
    for (const bool central : {false, true}) {
      platform::Data& to = central ? directory : out;
      put(to, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) put(to, 20, 2);
      for (const std::uint32_t field : {20u, 0u, 0u}) put(to, field, 2);  // version, flags, stored
      put(to, 0, 4);
      for (const std::uint32_t field : {crc, size, size}) put(to, field, 4);
      put(to, static_cast<std::uint32_t>(name.size()), 2);
      put(to, 0, 2);
      if (central) {
        for (int i = 0; i < 3; ++i) put(to, 0, 2);
        put(to, 0, 4);
        put(to, offset, 4);
      }
      to.insert(to.end(), name.begin(), name.end());
      if (!central) to.insert(to.end(), contents.begin(), contents.end());
    }
  }
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  put(out, 0x06054b50, 4);
  put(out, 0, 4);
  put(out, static_cast<std::uint32_t>(entries.size()), 2);
  put(out, static_cast<std::uint32_t>(entries.size()), 2);
  put(out, static_cast<std::uint32_t>(directory.size()), 4);
  put(out, directoryOffset, 4);
  put(out, 0, 2);
  return out;
}

/// For LLVMFuzzerCustomMutator: mutates the entry called `entryName`, or
/// the bytes as they are.
inline std::size_t mutateZipEntry(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                                  std::string_view entryName) {
  std::minstd_rand random(seed);
  if (random() % 8 != 0) {
    try {
      const platform::Data original(data, data + size);
      const auto archive = platform::ZipArchive::open(original, 16);
      std::vector<std::pair<std::string, platform::Data>> entries;
      for (std::size_t i = 0; i < archive.entryCount(); ++i) {
        entries.emplace_back(archive.name(i), archive.read(i, maxSize));
        if (entries.back().first != entryName) continue;
        platform::Data& inner = entries.back().second;
        const std::size_t used = inner.size();
        inner.resize(maxSize);
        inner.resize(LLVMFuzzerMutate(inner.data(), used, maxSize));
      }
      const platform::Data rewritten = storedZip(entries);
      if (rewritten.size() <= maxSize) {
        std::memcpy(data, rewritten.data(), rewritten.size());
        return rewritten.size();
      }
    } catch (const platform::ZipError&) {  // not an archive (any more): mutate the bytes
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace vantel::fuzz
