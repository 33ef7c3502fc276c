#include "app/BandEncoder.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// A band of one pixel holding value.
SImage Band(uint32_t value) {
    SImage img;
    img.Create(1, 1, value, 1);
    return img;
}

} // namespace

TEST(BandEncoderTest, BandsArriveInOrderAndTwoImagesTakeTurns) {
    std::vector<uint32_t> written;
    BandEncoder encoder([&](BandEncoder& e) {
        while (SImage* band = e.Take())
            written.push_back(band->buf[0]);
        return !e.Abandoned();
    });
    SImage img = Band(1);
    const uint32_t* first = img.buf;
    ASSERT_TRUE(encoder.Put(img));
    EXPECT_EQ(img.buf, nullptr) << "nothing written yet to give back";
    img = Band(2);
    const uint32_t* second = img.buf;
    ASSERT_TRUE(encoder.Put(img));
    EXPECT_EQ(img.buf, first) << "the first band's image comes back once written";
    img.buf[0] = 3;
    ASSERT_TRUE(encoder.Put(img));
    EXPECT_EQ(img.buf, second);
    EXPECT_TRUE(encoder.Finish(true));
    EXPECT_EQ(written, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(BandEncoderTest, AFailedWriterStopsTheBandsAndAnAbandonedExportStopsTheWriter) {
    // The writer fails on its first band: the next hand-over is refused.
    BandEncoder failing([](BandEncoder& e) { return e.Take() == nullptr; });
    SImage img = Band(1);
    ASSERT_TRUE(failing.Put(img));
    img = Band(2);
    EXPECT_FALSE(failing.Put(img));
    EXPECT_EQ(img.buf[0], 2u) << "the refused band stays";
    EXPECT_FALSE(failing.Finish(true));

    // The bands end unfinished: the writer sees the end and that it is abandoned.
    int taken = 0;
    bool abandoned = false;
    BandEncoder stopped([&](BandEncoder& e) {
        while (e.Take())
            ++taken;
        abandoned = e.Abandoned();
        return !abandoned;
    });
    img = Band(1);
    ASSERT_TRUE(stopped.Put(img));
    EXPECT_FALSE(stopped.Finish(false));
    EXPECT_TRUE(abandoned);
    EXPECT_LE(taken, 1);

    // A writer that throws fails like one that answers false.
    BandEncoder throwing([](BandEncoder&) -> bool { throw std::bad_alloc(); });
    EXPECT_FALSE(throwing.Finish(true));
}
