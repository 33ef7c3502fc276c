#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct LargeBlockFree {
    void operator()(uint8_t* p) const { std::free(p); }
};
using LargeBlock = std::unique_ptr<uint8_t[], LargeBlockFree>;

// A block of n bytes (at least 1) that is filled once, whole: not cleared,
// and from 2 MiB up asked of the kernel in huge pages, so that writing it
// the first time takes a page fault per 2 MiB rather than per 4 KiB where
// the kernel grants them. Null when the memory cannot be had.
LargeBlock NewLargeBlock(size_t n);
