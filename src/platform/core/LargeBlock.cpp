#include "platform/core/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

LargeBlock NewLargeBlock(size_t n) {
    if (n < kHugePage) return LargeBlock(static_cast<uint8_t*>(std::malloc(n ? n : 1)));
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, n) != 0) return nullptr;
    // Advice only: without huge pages the block is the same, in small pages.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    madvise(p, (n + page - 1) / page * page, MADV_HUGEPAGE);
    return LargeBlock(static_cast<uint8_t*>(p));
}
