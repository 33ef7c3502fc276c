#pragma once

// What the tests of the styles library and the templates share: the program
// folder the tools wrote, the font engine started once per suite, and
// measures of a rendered image.

#include "graphics/SImage.h"
#include "scene/FtLib.h"
#include "scene/StBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

inline const std::string kProgramDir = VZ_PROGRAM_DIR;

class LookData : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        StBase::exe_path = kProgramDir;
        ASSERT_EQ(FtLib::InitLibrary(), 0);
    }
    static void TearDownTestSuite() { FtLib::FreeFt(); }
};

// Pixels at least half opaque and distinct colours of an image.
struct Visible {
    int64_t solid = 0;
    size_t colours = 0;
};

inline Visible Measure(const SImage& img) {
    Visible v;
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < img.h; ++y)
        for (int32_t x = 0; x < img.w; ++x) {
            const uint32_t p = *img.PixelPtr(x, y);
            if (p >> 24 >= 128) ++v.solid;
            if (colours.size() < 1000) colours.insert(p);
        }
    v.colours = colours.size();
    return v;
}
