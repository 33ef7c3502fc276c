#pragma once

#include <cstddef>

// Memory for pixel buffers (at least one byte), freed with std::free. Large
// blocks ask the system for huge pages, so that their first touch costs one
// page fault per 2 MiB rather than one per 4 KiB; where the system does not
// give them, nothing changes. Null when the memory cannot be had.
void* AllocPixels(size_t bytes, bool zeroed);
