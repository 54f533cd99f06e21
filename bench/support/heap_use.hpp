#pragma once

#include <cstddef>

// Counts the heap through replaced global allocation functions, so that a
// benchmark can tell what an import keeps from what it needs on the way.
namespace vantel::bench {

/// The heap bytes a result holds, and the peak needed beyond them.
struct HeapUse {
  std::size_t kept = 0;
  std::size_t beyond = 0;
};

std::size_t heapInUse();
std::size_t heapPeak();
/// Starts a new peak at what is in use now.
void resetHeapPeak();

/// Runs `work` and answers its result; `use` receives what the result keeps
/// on the heap and the peak beyond it.
template <typename Work>
auto measureHeap(Work&& work, HeapUse& use) {
  const std::size_t before = heapInUse();
  resetHeapPeak();
  auto result = work();
  use.kept = heapInUse() - before;
  const std::size_t peak = heapPeak() - before;
  use.beyond = peak > use.kept ? peak - use.kept : 0;
  return result;
}

}  // namespace vantel::bench
