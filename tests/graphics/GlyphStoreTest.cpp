/*
 * Checks GlyphStore, which holds an outline as one packed buffer: Pack copies an engine outline
 * in, UnPack builds an outline from it, Write and Read move it through a CArchive record, and
 * IsEqual and CopyFrom compare and copy stores. The buffer holds each point as two little-endian
 * int32s, then one tag byte per point, then one int16 end index per contour; a record adds an
 * 8-byte header of a uint32 version and int16 point and contour counts. Read refuses any record
 * whose counts, ends or tags the engine would not accept and clears the store, while a newer
 * version is refused before anything after it is read.
 */
#include "graphics/GlyphStore.h"

#include "OutlineTestUtil.h"
#include "platform/core/CArchive.h"
#include "support/ReportRecorder.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

using GlyphStoreTest = OutlineTest;

TEST_F(GlyphStoreTest, PackLaysOutPointsTagsAndContourEndsLittleEndian) {
    KxOutline ol;
    // A point's third value is its tag; points given with two values get tag 1, as the expected
    // tags show.
    MakeOutline(ol, {{{1, -2}, {0x01020304, 0, 0}, {-1, 5}}});
    GlyphStore gs;
    gs.Pack(ol);
    ASSERT_NE(gs.buf, nullptr);
    EXPECT_EQ(gs.n_points, 3);
    EXPECT_EQ(gs.n_contours, 1);
    // 3 points × 8 bytes, 3 tags and one 2-byte end make 29 bytes.
    const uint8_t expected[29] = {
        1,    0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF, // (1, -2)
        4,    3,    2,    1,    0,    0,    0,    0,    // (0x01020304, 0)
        0xFF, 0xFF, 0xFF, 0xFF, 5,    0,    0,    0,    // (-1, 5)
        1,    0,    1,                                  // tags
        2,    0,                                        // the contour ends at point 2
    };
    EXPECT_EQ(std::memcmp(gs.buf, expected, sizeof expected), 0);
}

TEST_F(GlyphStoreTest, UnPackGivesBackThePackedContours) {
    const Contours contours = {Square(-640, -640, 1280), {{0, 0}, {32, 64, 0}, {64, 0}, {32, -64, 0}}};
    KxOutline src;
    MakeOutline(src, contours);
    GlyphStore gs;
    gs.Pack(src);
    KxOutline back;
    EXPECT_EQ(gs.UnPack(FtLib::library, &back), 0);
    EXPECT_EQ(ContoursOf(back), contours);
    // The flag marks the unpacked outline as owning its arrays.
    EXPECT_NE(back.flags & FT_OUTLINE_OWNER, 0);
}

TEST_F(GlyphStoreTest, PackOfAnEmptyOutlineLeavesNoBuffer) {
    KxOutline ol, empty;
    MakeOutline(ol, {Square(0, 0, 64)});
    GlyphStore gs;
    gs.Pack(ol);
    ASSERT_NE(gs.buf, nullptr);
    gs.Pack(empty); // the old buffer is freed
    EXPECT_EQ(gs.buf, nullptr);
    EXPECT_EQ(gs.n_points, 0);
    EXPECT_EQ(gs.n_contours, 0);
}

TEST_F(GlyphStoreTest, UnPackWithoutABufferIsReportedAndLeavesTheOutlineAlone) {
    ReportRecorder rec;
    GlyphStore gs;
    KxOutline ol;
    // UnPack returns 0 here as it does on success; the missing buffer shows only through the
    // recorded check.
    EXPECT_EQ(gs.UnPack(FtLib::library, &ol), 0);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"buf!=NULL"});
    EXPECT_TRUE(ol.IsEmpty());
}

// An outline record as bytes, little-endian.
struct Record {
    std::vector<uint8_t> bytes;
    // Each writer appends the value's bytes as they lie in memory and returns the record for
    // chaining.
    Record& u32(uint32_t v) { return put(&v, 4); }
    Record& i32(int32_t v) { return put(&v, 4); }
    Record& i16(int16_t v) { return put(&v, 2); }
    Record& u8(uint8_t v) { return put(&v, 1); }
    Record& put(const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return *this;
    }
    // Header, points, tags and contour ends of a record.
    static Record Of(uint32_t version, int16_t np, int16_t nc, const std::vector<Pt>& pts,
                     const std::vector<int16_t>& ends) {
        // np and nc are written as given, not taken from pts and ends, so records whose counts
        // disagree with their data can be built.
        Record r;
        r.u32(version).i16(np).i16(nc);
        for (const Pt& p : pts)
            r.i32(int32_t(p.x)).i32(int32_t(p.y));
        for (const Pt& p : pts)
            r.u8(uint8_t(p.tag));
        for (int16_t e : ends)
            r.i16(e);
        return r;
    }
};

const std::vector<Pt> kSquare = Square(0, 0, 640);

TEST_F(GlyphStoreTest, ReadTakesAWellFormedRecord) {
    const std::vector<Pt> tri = {{0, 0}, {320, 640, 0}, {640, 0}};
    std::vector<Pt> pts = kSquare;
    pts.insert(pts.end(), tri.begin(), tri.end());
    // 7 points, the square's 4 then the triangle's 3, so the contour ends are 3 and 6.
    Record r = Record::Of(1, 7, 2, pts, {3, 6});
    r.u32(0xABCD); // what follows the record stays unread
    CArchive ar(r.bytes.data(), r.bytes.size());
    GlyphStore gs;
    ASSERT_EQ(gs.Read(ar), 1);
    // Read stops at the record's end and leaves the trailing word unread.
    EXPECT_EQ(ar.BytesLeft(), 4u);
    KxOutline ol;
    gs.UnPack(FtLib::library, &ol);
    EXPECT_EQ(ContoursOf(ol), (Contours{kSquare, tri}));
}

TEST_F(GlyphStoreTest, ReadOfNoPointsLeavesNoBuffer) {
    KxOutline ol;
    MakeOutline(ol, {kSquare});
    GlyphStore gs;
    gs.Pack(ol);
    // Version 0 with no points reads as success and drops the store's old buffer.
    Record r = Record::Of(0, 0, 0, {}, {});
    CArchive ar(r.bytes.data(), r.bytes.size());
    EXPECT_EQ(gs.Read(ar), 1);
    EXPECT_EQ(gs.buf, nullptr);
    EXPECT_EQ(gs.n_points, 0);
    EXPECT_EQ(gs.n_contours, 0);
}

TEST_F(GlyphStoreTest, ReadRefusesANewerVersionAndReadsNoMore) {
    KxOutline ol;
    MakeOutline(ol, {kSquare});
    GlyphStore gs;
    gs.Pack(ol);
    Record r = Record::Of(2, 4, 1, kSquare, {3});
    CArchive ar(r.bytes.data(), r.bytes.size());
    // Only the 4-byte version is consumed, and unlike the refusals below the old buffer is kept.
    EXPECT_EQ(gs.Read(ar), 0);
    EXPECT_EQ(ar.BytesLeft(), r.bytes.size() - 4);
    EXPECT_NE(gs.buf, nullptr); // the store keeps what it had
}

TEST_F(GlyphStoreTest, ReadRefusesRecordsTheEngineWouldNotAccept) {
    std::vector<Pt> cubic = kSquare, marked = kSquare;
    // Tag 2 on one point alone is a lone cubic control; 0x81 carries bits beyond the curve kind.
    cubic[1].tag = 2;
    marked[2].tag = 0x81;
    struct Case {
        const char* name;
        Record record;
    };
    const std::vector<Case> cases = {
        {"negative points", Record::Of(1, -1, 0, {}, {})},
        {"no points but contours", Record::Of(1, 0, 1, {}, {0})},
        {"negative contours", Record::Of(1, 4, -1, kSquare, {})},
        {"points without contours", Record::Of(1, 4, 0, kSquare, {})},
        {"more contours than points", Record::Of(1, 2, 3, {{0, 0}, {64, 64}}, {0, 1, 1})},
        {"data cut short",
         [] {
             Record r = Record::Of(1, 4, 1, kSquare, {3});
             r.bytes.pop_back();
             return r;
         }()},
        {"counts far beyond the data", Record::Of(1, 32767, 32767, kSquare, {3})},
        {"first end negative", Record::Of(1, 4, 2, kSquare, {-1, 3})},
        {"ends not increasing", Record::Of(1, 4, 3, kSquare, {1, 1, 3})},
        {"ends decreasing", Record::Of(1, 4, 2, kSquare, {3, 1})},
        {"last end short of the last point", Record::Of(1, 4, 1, kSquare, {2})},
        {"last end past the last point", Record::Of(1, 4, 1, kSquare, {4})},
        {"cubic tag", Record::Of(1, 4, 1, cubic, {3})},
        {"tag with other bits", Record::Of(1, 4, 1, marked, {3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline ol;
        MakeOutline(ol, {kSquare});
        GlyphStore gs;
        gs.Pack(ol); // a store that held an outline ends up without one
        CArchive ar(c.record.bytes.data(), c.record.bytes.size());
        EXPECT_EQ(gs.Read(ar), 0);
        EXPECT_EQ(gs.buf, nullptr);
        EXPECT_EQ(gs.n_points, 0);
        EXPECT_EQ(gs.n_contours, 0);
    }
}

TEST_F(GlyphStoreTest, ReadOfACutHeaderThrowsLikeEveryArchiveRead) {
    Record r = Record::Of(1, 4, 1, kSquare, {3});
    // 0, 3 and 7 bytes all end inside the 8-byte header.
    for (size_t len : {0, 3, 7}) {
        CArchive ar(r.bytes.data(), len);
        GlyphStore gs;
        EXPECT_THROW(gs.Read(ar), CArchiveException) << len;
    }
}

TEST_F(GlyphStoreTest, WriteThenReadGivesTheSameOutline) {
    const Contours contours = {Square(-6400, 128, 64), {{1, 2}, {3, 4, 0}, {-5, -6}}};
    KxOutline src;
    MakeOutline(src, contours);
    GlyphStore gs;
    gs.Pack(src);
    std::vector<uint8_t> bytes;
    CArchive out(bytes);
    gs.Write(out);
    // 8 header bytes, 7 points × (8 coordinate bytes + 1 tag) and 2 ends of 2 bytes: 75 bytes.
    ASSERT_EQ(bytes.size(), 8u + 9 * 7 + 2 * 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{1, 0, 0, 0, 7, 0, 2, 0}));

    CArchive in(bytes.data(), bytes.size());
    GlyphStore back;
    ASSERT_EQ(back.Read(in), 1);
    KxOutline ol;
    back.UnPack(FtLib::library, &ol);
    EXPECT_EQ(ContoursOf(ol), contours);
}

TEST_F(GlyphStoreTest, WriteWithoutABufferWritesBothCountsZero) {
    GlyphStore gs;
    gs.n_points = 5; // counts left over without data
    gs.n_contours = 2;
    std::vector<uint8_t> bytes;
    CArchive out(bytes);
    gs.Write(out);
    // Without a buffer only the version and two zero counts are written, and the stale counts are
    // reset as well.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(gs.n_points, 0);
    EXPECT_EQ(gs.n_contours, 0);
}

TEST_F(GlyphStoreTest, IsEqualComparesPresenceCountsAndBytes) {
    auto packed = [](const Contours& c) {
        auto gs = std::make_unique<GlyphStore>();
        KxOutline ol;
        MakeOutline(ol, c);
        gs->Pack(ol);
        return gs;
    };
    const auto square = packed({Square(0, 0, 64)});
    const auto same = packed({Square(0, 0, 64)});
    const auto moved = packed({Square(1, 0, 64)});
    const auto twoContours = packed({Square(0, 0, 64), Square(128, 0, 64)});
    const GlyphStore none, none2;
    struct Case {
        const GlyphStore* a;
        const GlyphStore* b;
        int want;
    } cases[] = {{&none, &none2, 1},       {square.get(), same.get(), 1},  {square.get(), moved.get(), 0},
                 {square.get(), &none, 0}, {&none, square.get(), 0},       {square.get(), twoContours.get(), 0}};
    for (const Case& c : cases) EXPECT_EQ(c.a->IsEqual(*c.b), c.want);
}

TEST_F(GlyphStoreTest, CopyFromTakesAnOwnCopyAndIgnoresAnEmptySource) {
    KxOutline ol;
    MakeOutline(ol, {Square(0, 0, 64)});
    GlyphStore src, dst;
    src.Pack(ol);
    dst.CopyFrom(src);
    ASSERT_NE(dst.buf, nullptr);
    // A separate buffer with equal contents.
    EXPECT_NE(dst.buf, src.buf);
    EXPECT_EQ(dst.IsEqual(src), 1);

    GlyphStore none;
    dst.CopyFrom(none); // the destination keeps its own outline
    EXPECT_EQ(dst.IsEqual(src), 1);
}

} // namespace

namespace {

TEST_F(GlyphStoreTest, CubicControlsReadWhereTheEngineCanWalkThem) {
    // Tags of a four-point contour (1 on, 0 conic, 2 cubic) and whether a
    // record holding them reads.
    struct Case {
        std::vector<int> tags;
        bool reads;
    } cases[] = {
        {{1, 2, 2, 1}, true},  // a cubic curve, then back to the start
        {{1, 1, 2, 2}, true},  // the pair closes the contour
        {{1, 2, 2, 0}, true},  // the point after a pair ends the curve whatever its tag
        {{2, 2, 1, 1}, false}, // a contour cannot start with a cubic control
        {{1, 2, 1, 1}, false}, // a lone cubic control
        {{1, 1, 1, 2}, false}, // a lone one at the end
        {{1, 0, 2, 2}, false}, // a conic control before a cubic one
        {{1, 0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        std::vector<Pt> pts = kSquare;
        // Only the four tags change; the square's coordinates and its single end of 3 stay.
        for (size_t i = 0; i < 4; ++i)
            pts[i].tag = c.tags[i];
        const Record r = Record::Of(1, 4, 1, pts, {3});
        CArchive ar(r.bytes.data(), r.bytes.size());
        GlyphStore gs;
        EXPECT_EQ(gs.Read(ar), c.reads ? 1 : 0) << testing::PrintToString(c.tags);
    }
}

TEST_F(GlyphStoreTest, PackKeepsOnlyTheCurveKindOfEachTag) {
    // Glyphs come with the engine's other tag bits (drop-out modes, touch
    // flags); what is packed must read back.
    KxOutline ol;
    // The expected tags 1, 2, 2, 1 are the low two bits of 0x81, 0x12, 0x02 and 0x19.
    MakeOutline(ol, {{{0, 0, 0x81}, {64, 0, 0x02 | 0x10}, {64, 64, 0x02}, {0, 64, 0x19}}});
    GlyphStore gs;
    gs.Pack(ol);
    ASSERT_NE(gs.buf, nullptr);
    // The tags start after the 4 points' 32 coordinate bytes.
    const uint8_t* tags = gs.buf + 8 * 4;
    EXPECT_EQ(std::vector<uint8_t>(tags, tags + 4), (std::vector<uint8_t>{1, 2, 2, 1}));

    std::vector<uint8_t> bytes;
    CArchive out(bytes);
    gs.Write(out);
    CArchive in(bytes.data(), bytes.size());
    GlyphStore back;
    // The reduced tags pass Read's tag check, which refuses a tag such as 0x81 outright.
    EXPECT_EQ(back.Read(in), 1);
    EXPECT_EQ(back.IsEqual(gs), 1);
}

} // namespace
