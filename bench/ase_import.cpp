// Importing a 100,000-entry swatch-exchange file: throughput, and the peak
// heap the import needs beyond the file and the palette it returns.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "vantel/core/importers/ase_importer.hpp"

namespace {

std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void* allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = heapNow += malloc_usable_size(p);
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void release(void* p) {
  if (p == nullptr) return;
  heapNow -= malloc_usable_size(p);
  std::free(p);
}

void append(vantel::platform::Data& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

vantel::platform::Data makeFile(std::uint32_t entries) {
  vantel::platform::Data file{'A', 'S', 'E', 'F', 0, 1, 0, 0};
  append(file, entries, 4);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::string name = "Colour " + std::to_string(i);
    const std::uint32_t bodyLength = 2 + 2 * (static_cast<std::uint32_t>(name.size()) + 1) + 4 + 12 + 2;
    append(file, 1, 2);
    append(file, bodyLength, 4);
    append(file, static_cast<std::uint32_t>(name.size() + 1), 2);
    for (const char c : name) append(file, static_cast<std::uint8_t>(c), 2);
    append(file, 0, 2);
    for (const char c : std::string("RGB ")) file.push_back(static_cast<std::uint8_t>(c));
    for (int channel = 0; channel < 3; ++channel) {
      const float value = static_cast<float>((i >> (channel * 8)) & 0xFF) / 255.0f;
      std::uint32_t bits;
      std::memcpy(&bits, &value, 4);
      append(file, bits, 4);
    }
    append(file, 2, 2);
  }
  return file;
}

void BM_ImportASE(benchmark::State& state) {
  const vantel::platform::Data file = makeFile(100000);
  std::size_t extra = 0;
  std::size_t paletteBytes = 0;
  for (auto _ : state) {
    const std::size_t before = heapNow;
    heapPeak = before;
    vantel::ImportResult result = vantel::ASEImporter::importPalette(file, "Large");
    paletteBytes = heapNow - before;  // what the returned palette holds
    extra = heapPeak - before > paletteBytes ? heapPeak - before - paletteBytes : 0;
    benchmark::DoNotOptimize(result.palette.colors.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["palette_MB"] = static_cast<double>(paletteBytes) / 1e6;
  state.counters["peak_beyond_palette_MB"] = static_cast<double>(extra) / 1e6;
}
BENCHMARK(BM_ImportASE)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
