#pragma once

#include <cstdint>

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
