#include "vantel/platform/foundation/uuid.hpp"

#include <atomic>
#include <cstring>
#include <pthread.h>
#include <random>
#include <uuid/uuid.h>

namespace vantel::platform {
namespace {

// Bumped in a forked child so that no two processes share a random stream.
std::atomic<unsigned> forkGeneration{0};

void registerForkHandler() {
  static const bool registered = [] {
    ::pthread_atfork(nullptr, nullptr, [] { forkGeneration.fetch_add(1, std::memory_order_relaxed); });
    return true;
  }();
  (void)registered;
}

// xoshiro256** seeded from the system's entropy: an import makes one
// identifier a colour, and the Mersenne Twister's refills of its 2.5 KB of
// state took a tenth of reading a large file.
struct RandomSource {
  std::uint64_t state[4] = {};
  unsigned generation = ~0u;

  static std::uint64_t rotated(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t next() {
    const unsigned current = forkGeneration.load(std::memory_order_relaxed);
    if (generation != current) {
      std::random_device device;
      for (std::uint64_t& word : state) word = (std::uint64_t{device()} << 32) | device();
      if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;  // the one state that stays put
      generation = current;
    }
    const std::uint64_t result = rotated(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotated(state[3], 45);
    return result;
  }
};

}  // namespace

UUID UUID::random() {
  registerForkHandler();
  thread_local RandomSource source;
  const std::uint64_t high = source.next();
  const std::uint64_t low = source.next();
  Bytes bytes;
  std::memcpy(bytes.data(), &high, 8);
  std::memcpy(bytes.data() + 8, &low, 8);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return UUID(bytes);
}

std::optional<UUID> UUID::fromString(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  char buffer[37];
  std::memcpy(buffer, text.data(), 36);
  buffer[36] = '\0';
  Bytes bytes;
  if (::uuid_parse(buffer, bytes.data()) != 0) return std::nullopt;
  return UUID(bytes);
}

std::string UUID::uuidString() const {
  char buffer[37];
  ::uuid_unparse_upper(bytes_.data(), buffer);
  return std::string(buffer, 36);
}

}  // namespace vantel::platform

std::size_t std::hash<vantel::platform::UUID>::operator()(const vantel::platform::UUID& uuid) const noexcept {
  std::uint64_t high;
  std::uint64_t low;
  std::memcpy(&high, uuid.bytes().data(), 8);
  std::memcpy(&low, uuid.bytes().data() + 8, 8);
  return static_cast<std::size_t>(high ^ (low * 0x9E3779B97F4A7C15ull));
}
