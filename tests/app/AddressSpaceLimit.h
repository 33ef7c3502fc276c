#pragma once

// New mappings of this process fail past a little more address space than
// it holds now, while the limit lives: large pixel buffers cannot be had
// (the allocator answers null), small allocations go on from what is mapped.

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator(); // the sanitizer's runtime
#else
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(uint64_t headroom) {
        // Freed memory the allocator still holds is given back first: it
        // would otherwise be headroom on top of headroom when reused.
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_purge_allocator();
#else
        malloc_trim(0);
#endif
        getrlimit(RLIMIT_AS, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = MappedBytes() + headroom;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &previous_); }
    // Under the sanitizer a full address space also ends, now and then, the
    // sanitizer itself when its record of allocation stacks grows: the limit
    // is dependable only where that record is off.
    static bool Dependable() {
#if defined(__SANITIZE_ADDRESS__)
        const char* options = std::getenv("ASAN_OPTIONS");
        return options && std::strstr(options, "malloc_context_size=0");
#else
        return true;
#endif
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  private:
    static uint64_t MappedBytes() {
        std::ifstream status("/proc/self/status");
        std::string key;
        uint64_t kb = 0;
        while (status >> key)
            if (key == "VmSize:" && status >> kb) break;
        return kb * 1024;
    }
    rlimit previous_{};
};
