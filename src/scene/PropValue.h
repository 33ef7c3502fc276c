#pragma once

#include "graphics/IRound.h"

#include <cstdint>
#include <limits>

// The value of a dotted property key: an integer in the forms' units, or for
// the name, text, font, colour, gradient and gloss-shape keys the address of
// the data. Pointer-sized, so addresses travel whole on 64-bit systems.
// GetProp hands out the address of the object's own data (copy it before the
// scene changes); SetProp copies the data found at the address it is given.
using PropValue = intptr_t;

template <class T> PropValue PropFromPtr(const T* p) {
    return reinterpret_cast<PropValue>(p);
}

template <class T> T* PropToPtr(PropValue v) {
    return reinterpret_cast<T*>(v);
}

// A stored value as a property integer: nearest, halves away from zero.
// Values beyond the 32-bit range saturate and NaN gives 0.
inline PropValue PropRound(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (!(v == v)) return 0;
    if (v <= lo) return static_cast<PropValue>(lo);
    if (v >= hi) return static_cast<PropValue>(hi);
    return IROUND(v);
}
