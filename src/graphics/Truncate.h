#pragma once

#include <limits>

// A float truncated toward zero into an integer type; values beyond the type's
// range saturate and NaN gives 0 (a plain cast of those is undefined).
template <class I> constexpr I TruncateTo(float v) {
    constexpr float lo = static_cast<float>(std::numeric_limits<I>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<I>::max());
    if (!(v == v)) return 0;
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}
