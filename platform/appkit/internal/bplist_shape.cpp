#include "vantel/platform/appkit/internal/bplist_shape.hpp"

#include <cstring>
#include <vector>

#include "vantel/platform/foundation/byte_reader.hpp"

namespace vantel::platform::colorlist {
namespace {

// Colour lists nest about six deep (top, $objects, a colour, its space...).
constexpr std::size_t maximumDepth = 32;
constexpr std::size_t maximumSize = std::size_t{64} << 20;

// The object references of the container whose marker is at `offset` (none
// for other objects); false when its outline is damaged.
bool containerReferences(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t referenceSize,
                         std::uint64_t objectCount, std::vector<std::uint64_t>& out) {
  out.clear();
  if (offset >= bytes.size()) return false;
  ByteReader reader(bytes.subspan(static_cast<std::size_t>(offset)));
  const std::uint8_t marker = *reader.u8();
  const std::uint8_t type = marker >> 4;
  if (type != 0xA && type != 0xC && type != 0xD) return true;  // not a container
  std::uint64_t count = marker & 0xF;
  if (count == 0xF) {
    const auto sizeMarker = reader.u8();
    if (!sizeMarker || (*sizeMarker >> 4) != 0x1 || (*sizeMarker & 0xF) > 3) return false;
    const auto value = reader.uintbe(std::size_t{1} << (*sizeMarker & 0xF));
    if (!value) return false;
    count = *value;
  }
  if (type == 0xD) {
    if (count > reader.remaining() / 2) return false;
    count *= 2;
  }
  if (count > reader.remaining() / referenceSize) return false;  // more references than bytes
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t reference = *reader.uintbe(referenceSize);
    if (reference >= objectCount) return false;
    out.push_back(reference);
  }
  return true;
}

}  // namespace

bool bplistShapeIsSafe(const Data& bytes) {
  if (bytes.size() < 8 + 32 || bytes.size() > maximumSize || std::memcmp(bytes.data(), "bplist00", 8) != 0)
    return false;
  ByteReader trailer{std::span(bytes).subspan(bytes.size() - 32)};
  trailer.skip(6);
  const std::size_t offsetSize = *trailer.u8();
  const std::size_t referenceSize = *trailer.u8();
  const std::uint64_t objectCount = *trailer.u64be();
  const std::uint64_t topObject = *trailer.u64be();
  const std::uint64_t tableOffset = *trailer.u64be();
  if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8) return false;
  const std::size_t body = bytes.size() - 32;
  if (objectCount == 0 || topObject >= objectCount || tableOffset < 8 || tableOffset > body ||
      objectCount > (body - tableOffset) / offsetSize)
    return false;

  std::vector<std::uint64_t> offsets(static_cast<std::size_t>(objectCount));
  ByteReader table{std::span(bytes).subspan(static_cast<std::size_t>(tableOffset))};
  for (auto& offset : offsets) {
    offset = *table.uintbe(offsetSize);
    if (offset < 8 || offset >= tableOffset) return false;
  }

  // Depth-first from the top object without recursion: 0 unseen, 1 on the
  // path (seeing it again is a cycle), 2 finished with its depth known.
  std::vector<std::uint8_t> state(offsets.size(), 0);
  std::vector<std::uint32_t> depth(offsets.size(), 0);
  struct Frame {
    std::uint64_t object;
    std::vector<std::uint64_t> children;
    std::size_t next = 0;
  };
  std::vector<Frame> path;
  std::vector<std::uint64_t> children;
  if (!containerReferences(bytes, offsets[topObject], referenceSize, objectCount, children)) return false;
  path.push_back({topObject, children});
  state[topObject] = 1;
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next == frame.children.size()) {
      std::uint32_t deepest = 0;
      for (const auto child : frame.children) deepest = std::max(deepest, depth[child]);
      depth[frame.object] = deepest + 1;
      if (depth[frame.object] > maximumDepth) return false;
      state[frame.object] = 2;
      path.pop_back();
      continue;
    }
    const std::uint64_t child = frame.children[frame.next++];
    if (state[child] == 1) return false;
    if (state[child] == 2) continue;
    if (!containerReferences(bytes, offsets[child], referenceSize, objectCount, children)) return false;
    state[child] = 1;
    path.push_back({child, children});
    if (path.size() > maximumDepth) return false;
  }
  return true;
}

}  // namespace vantel::platform::colorlist
