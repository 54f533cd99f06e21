#include "vantel/platform/color_list/internal/bplist_shape.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vantel/platform/foundation/byte_reader.hpp"

namespace vantel::platform::colorlist {
namespace {

// Colour lists nest about six deep (top, $objects, a colour, its space...).
constexpr std::size_t maximumDepth = 32;
constexpr std::size_t maximumSize = std::size_t{64} << 20;
// What the list would take written out with nothing shared. Real lists
// share little (the samples grow by at most a quarter; 20,000 colours take
// 2.3 MB either way), so an archive that outgrows the largest file read at
// all was built to multiply itself.
constexpr std::uint32_t maximumExpandedSize = maximumSize;

// The reads below run once or more per object of a list of thousands:
// they work on a pointer and what is left behind it, checking each length
// against that before reading, instead of through a cursor object.

// A count after a marker whose low bits are all set: an integer object.
std::uint64_t count(const std::uint8_t*& at, std::size_t& left, std::uint8_t marker) {
  const std::uint8_t low = marker & 0xF;
  if (low != 0xF) return low;
  if (left < 1) throw ByteReader::OutOfBytes{};
  const std::uint8_t sizeMarker = *at;
  if ((sizeMarker >> 4) != 0x1 || (sizeMarker & 0xF) > 3) throw BplistShape::Damaged{};
  const std::size_t size = std::size_t{1} << (sizeMarker & 0xF);
  if (left - 1 < size) throw ByteReader::OutOfBytes{};
  const std::uint64_t value = BplistShape::bigEndian(at + 1, size);
  at += 1 + size;
  left -= 1 + size;
  return value;
}

// `count` items of `unit` bytes each, checked against what is left before
// anything is multiplied.
std::span<const std::uint8_t> items(const std::uint8_t* at, std::size_t left, std::uint64_t count, std::size_t unit) {
  if (count > left / unit) throw ByteReader::OutOfBytes{};
  return {at, static_cast<std::size_t>(count) * unit};
}

std::span<const std::uint8_t> fixed(const std::uint8_t* at, std::size_t left, std::size_t size) {
  if (size > left) throw ByteReader::OutOfBytes{};
  return {at, size};
}

}  // namespace

BplistShape::Object BplistShape::object(std::uint64_t index) const {
  const std::uint64_t offset = this->offset(index);
  const std::uint8_t* at = objects_.data() + offset;
  std::size_t left = objects_.size() - static_cast<std::size_t>(offset) - 1;
  const std::uint8_t marker = *at++;
  const std::uint8_t low = marker & 0xF;
  switch (marker >> 4) {
    case 0x0:
      if (marker == 0x00) return {Kind::null, 0, {}};
      if (marker == 0x08 || marker == 0x09) return {Kind::boolean, low & 1u, {}};
      throw Damaged{};
    case 0x1: {
      if (low > 4) throw Damaged{};  // up to the 16-byte integers of large unsigned values
      const std::size_t size = std::size_t{1} << low;
      return {Kind::integer, size, fixed(at, left, size)};
    }
    case 0x2: {
      if (low != 2 && low != 3) throw Damaged{};
      const std::size_t size = std::size_t{1} << low;
      return {Kind::real, size, fixed(at, left, size)};
    }
    case 0x3:
      if (marker != 0x33) throw Damaged{};
      return {Kind::date, 8, fixed(at, left, 8)};
    case 0x4: {
      const std::uint64_t n = count(at, left, marker);
      return {Kind::data, n, items(at, left, n, 1)};
    }
    case 0x5: {
      const std::uint64_t n = count(at, left, marker);
      return {Kind::asciiString, n, items(at, left, n, 1)};
    }
    case 0x6: {
      const std::uint64_t n = count(at, left, marker);
      return {Kind::utf16String, n, items(at, left, n, 2)};
    }
    case 0x8:
      if (low > 7) throw Damaged{};
      return {Kind::uid, low + 1u, fixed(at, left, low + 1u)};
    case 0xA:
    case 0xC: {
      const std::uint64_t n = count(at, left, marker);
      return {marker >> 4 == 0xA ? Kind::array : Kind::set, n, items(at, left, n, referenceSize_)};
    }
    case 0xD: {
      const std::uint64_t n = count(at, left, marker);
      if (n > left / 2) throw ByteReader::OutOfBytes{};
      return {Kind::dictionary, n, items(at, left, n * 2, referenceSize_)};
    }
    default: throw Damaged{};
  }
}

std::optional<std::uint64_t> BplistShape::value(const Object& dictionary, std::string_view key) const {
  if (dictionary.kind != Kind::dictionary) throw Damaged{};
  for (std::uint64_t i = 0; i < dictionary.count; ++i)
    if (hasText(object(reference(dictionary, i)), key)) return reference(dictionary, dictionary.count + i);
  return std::nullopt;
}

bool BplistShape::hasText(const Object& object, std::string_view text) {
  if (object.count != text.size()) return false;
  if (object.kind == Kind::asciiString) return std::memcmp(object.body.data(), text.data(), text.size()) == 0;
  if (object.kind != Kind::utf16String) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (object.body[2 * i] != 0 || object.body[2 * i + 1] != static_cast<std::uint8_t>(text[i])) return false;
  return true;
}

std::optional<BplistShape> BplistShape::check(const Data& bytes) {
  if (bytes.size() < 8 + 32 || bytes.size() > maximumSize || std::memcmp(bytes.data(), "bplist00", 8) != 0)
    return std::nullopt;
  try {
    ByteReader trailer{std::span(bytes).last(32)};
    trailer.bytes(6);
    const std::size_t offsetSize = trailer.readU8();
    const std::size_t referenceSize = trailer.readU8();
    const std::uint64_t objectCount = trailer.readU64be();
    const std::uint64_t top = trailer.readU64be();
    const std::uint64_t tableOffset = trailer.readU64be();
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8) return std::nullopt;
    const std::size_t body = bytes.size() - 32;
    if (objectCount == 0 || top >= objectCount || tableOffset < 8 || tableOffset > body ||
        objectCount > (body - tableOffset) / offsetSize)
      return std::nullopt;
    const auto all = std::span(bytes).first(body);
    const BplistShape shape(all.first(static_cast<std::size_t>(tableOffset)),
                            all.subspan(static_cast<std::size_t>(tableOffset)), offsetSize, referenceSize, objectCount,
                            top);
    if (!shape.isSafe()) return std::nullopt;
    return shape;
  } catch (const ByteReader::OutOfBytes&) {
  } catch (const Damaged&) {
  }
  return std::nullopt;
}

// Depth-first from the top object without recursion, each object once: its
// depth and expanded size are known once all it refers to is finished, and
// are kept for every other reference to it. Throws on damage.
bool BplistShape::isSafe() const {
  const auto count = static_cast<std::size_t>(objectCount_);
  // Per object: 0 unseen, `onPath` while its references are followed
  // (meeting it then is a cycle), else its depth. Sizes saturate just above
  // the bound, so they fit 32 bits and never overflow.
  constexpr std::uint8_t onPath = 0xFF;
  std::vector<std::uint8_t> depth(count, 0);
  std::vector<std::uint32_t> expanded(count, 0);
  struct Frame {
    std::uint64_t index;
    Object object;
    std::uint64_t next = 0;
    std::uint64_t references = 0;
  };
  std::vector<Frame> path;
  auto enter = [&](std::uint64_t index) {
    const Object object = this->object(index);
    const bool isContainer = object.kind == Kind::array || object.kind == Kind::set || object.kind == Kind::dictionary;
    path.push_back({index, object, 0, isContainer ? object.body.size() / referenceSize_ : 0});
    depth[index] = onPath;
    return path.size() <= maximumDepth;
  };
  // A leaf (most objects) is finished where it is met: its depth is 1 and
  // its size its own bytes.
  auto finishLeaf = [&](std::uint64_t index, const Object& object) {
    if (path.size() + 1 > maximumDepth) return false;
    const std::uint64_t size =
        static_cast<std::uint64_t>(object.body.data() + object.body.size() - (objects_.data() + offset(index)));
    if (size > maximumExpandedSize) return false;
    expanded[index] = static_cast<std::uint32_t>(size);
    depth[index] = 1;
    return true;
  };
  if (!enter(top_)) return false;
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next < frame.references) {
      const std::uint64_t child = knownReference(frame.object.body, frame.next++);
      if (depth[child] == onPath) return false;
      if (depth[child] != 0) continue;
      const Object object = this->object(child);
      if (object.kind == Kind::array || object.kind == Kind::set || object.kind == Kind::dictionary) {
        path.push_back({child, object, 0, object.body.size() / referenceSize_});
        depth[child] = onPath;
        if (path.size() > maximumDepth) return false;
      } else if (!finishLeaf(child, object)) {
        return false;
      }
      continue;
    }
    // Its own bytes, from its marker to the end of its payload, then all
    // it refers to, as often as it does.
    std::uint64_t size = static_cast<std::uint64_t>(frame.object.body.data() + frame.object.body.size() -
                                                    (objects_.data() + offset(frame.index)));
    std::uint8_t deepest = 0;
    for (std::uint64_t i = 0; i < frame.references && size <= maximumExpandedSize; ++i) {
      const std::uint64_t child = knownReference(frame.object.body, i);
      deepest = std::max(deepest, depth[child]);
      size += expanded[child];
    }
    if (size > maximumExpandedSize || deepest + 1u > maximumDepth) return false;
    expanded[frame.index] = static_cast<std::uint32_t>(size);
    depth[frame.index] = static_cast<std::uint8_t>(deepest + 1);
    path.pop_back();
  }
  return true;
}

}  // namespace vantel::platform::colorlist
