#pragma once

#include <cstdint>

// The page ids of the layer-style dialog.
enum : int32_t {
    fGeneral = 1,
    fGrad = 2,
    fOutShad = 3,
    fOutGlow = 4,
    fInShad = 5,
    fInGlow = 6,
    fEmboss = 7,
    fStroke = 8,
    fGlitter = 9,
    fReflect = 10,
    fText = 11,
};
