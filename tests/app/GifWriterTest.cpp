#include "app/GifWriter.h"

#include "graphics/SImage.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(GifWriter, ErrorDiffusionKeepsTheMeanOfColoursOutsideThePalette) {
    // Mid grey and a quarter grey onto black and white only: the nearest
    // entry alone would make them all black or all white.
    RGBQUAD pal[256] = {};
    pal[1] = {255, 255, 255, 0};
    struct {
        uint32_t grey;
        double whiteShare;
    } cases[] = {{128, 128 / 255.0}, {64, 64 / 255.0}, {255, 1.0}, {0, 0.0}};
    for (const auto& c : cases) {
        SImage img;
        img.Create(32, 32, 0xFF000000u | c.grey * 0x010101u);
        std::vector<uint8_t> indices;
        ASSERT_TRUE(DiffuseToPalette(img, pal, indices));
        ASSERT_EQ(indices.size(), 32u * 32u);
        const double white = std::count(indices.begin(), indices.end(), 1) / 1024.0;
        EXPECT_NEAR(white, c.whiteShare, 0.02) << c.grey;
        EXPECT_EQ(std::count_if(indices.begin(), indices.end(), [](uint8_t i) { return i > 1; }), 0);
    }
    SImage empty;
    std::vector<uint8_t> indices;
    EXPECT_FALSE(DiffuseToPalette(empty, pal, indices));
}
