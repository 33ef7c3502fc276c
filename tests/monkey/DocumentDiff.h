#pragma once

// What differs between two documents as a saved project holds them, in
// words: the canvas settings, the object count of each group, and for each
// object its kind, name, text, matrix and style blocks, e.g.
// "object 2 (shape \"circle\"): matrix translation differs (12,0 vs 0,0)".

#include <cstdint>
#include <string>
#include <vector>

// Empty when the bytes are equal; otherwise each difference found, joined
// by "; " (at most a few, then how many more).
std::string DescribeDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
