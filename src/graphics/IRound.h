#pragma once

// Nearest integer, halves away from zero.
constexpr int IROUND(double v) {
    return v >= 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}
