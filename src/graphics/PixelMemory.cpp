#include "graphics/PixelMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

} // namespace

void* AllocPixels(size_t bytes, bool zeroed) {
    bytes = std::max<size_t>(bytes, 1);
    void* p = nullptr;
    if (zeroed) p = std::calloc(bytes, 1);
    // A large block that need not come zeroed starts on a huge page, so that
    // all of it can lie in huge pages.
    else if (bytes < 2 * kHugePage || posix_memalign(&p, kHugePage, bytes) != 0) p = std::malloc(bytes);
    if (!p || bytes < 2 * kHugePage) return p;
    // The whole huge pages inside the block; a hint only, a refusal leaves
    // ordinary pages. Untouched pages stay unbacked either way.
    const auto start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    return p;
}
