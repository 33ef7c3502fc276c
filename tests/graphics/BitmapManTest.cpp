/*
 * Tests BitmapMan, a cache of bitmap entries looked up by string key, each entry holding a chain
 * of image levels: level 0, possibly padded around the bitmap, then halves of it. Sections are
 * written and read through CArchive over byte vectors, and hand-made sections let the tests claim
 * any count, version or size. The tests check the level sizes and padding that CreateMips makes,
 * which level GetMip picks for a scale, and that sections round-trip. They also check that corrupt
 * or cut sections are refused with the cache unchanged, what FreeBitmaps keeps, and how LoadBitmap
 * keys and caches files in a temporary directory made for each test.
 */
#include "graphics/BitmapMan.h"

#include "platform/core/CArchive.h"
#include "support/ReportRecorder.h"

#include "SampleImages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A w x h opaque image whose pixel (x, y) tells its place.
void MakeImage(SImage& img, int32_t w, int32_t h) {
    // Colour and place are packed into one value: pixel (3, 5) is 0xFF000305. Only the low byte of
    // each coordinate is kept, so values repeat every 256 pixels.
    img.Create(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            img.buf[size_t(y) * w + x] = 0xFF000000u | uint32_t(x & 0xFF) << 8 | (y & 0xFF);
}

// Loads a section into man from bytes.
int ReadSection(BitmapMan& man, const std::vector<uint8_t>& bytes) {
    // Read's result is passed straight through; the tests treat 1 as accepted and 0 as refused.
    CArchive ar(bytes.data(), bytes.size());
    return man.Read(ar);
}

// Write must return 1 even when some keys have no entry. The archive is closed before out is
// returned, as Section also does.
std::vector<uint8_t> WriteSection(BitmapMan& man, const StrArray& keys) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    EXPECT_EQ(man.Write(ar, keys), 1);
    ar.Close();
    return out;
}

// A section of hand-made records: each a key and a level-0 image.
struct Record {
    // The record's own version. The reader is expected to refuse a record whose version is above
    // 1.
    int32_t version;
    std::string key;
    int32_t w, h;
};

// The count is written as given, not taken from records.size(), so a section can claim more or
// fewer records than it holds. Each record is its version, key, image version 1, width, height,
// then w*h*4 bytes of 0x7F. A negative side writes no pixel bytes. {1, "k", 2, 2} carries 16 pixel
// bytes.
std::vector<uint8_t> Section(int32_t version, int32_t count, const std::vector<Record>& records) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << version << count;
    for (const Record& r : records) {
        ar << r.version << r.key << int32_t(1) << r.w << r.h;
        const std::vector<uint8_t> pixels(size_t(std::max(r.w, 0)) * size_t(std::max(r.h, 0)) * 4, 0x7F);
        ar.Write(pixels.data(), pixels.size());
    }
    ar.Close();
    return out;
}

// Keys go into the array in the order given, which WriteSection uses as the order of the records.
StrArray Keys(std::initializer_list<const char*> keys) {
    StrArray a;
    for (const char* k : keys)
        a.Add(k);
    return a;
}

// d holds the levels of s, size for size and pixel for pixel.
void ExpectSameLevels(const BitmapEntry* s, const BitmapEntry* d) {
    // The level count is asserted first, so the loop never indexes a level that one of the entries
    // lacks.
    ASSERT_TRUE(s && d);
    ASSERT_EQ(d->imgs, s->imgs);
    for (int i = 0; i < d->imgs; ++i) {
        ASSERT_EQ(d->img[i].w, s->img[i].w) << "level " << i;
        ASSERT_EQ(d->img[i].h, s->img[i].h) << "level " << i;
        EXPECT_EQ(std::memcmp(d->img[i].buf, s->img[i].buf, size_t(s->img[i].w) * s->img[i].h * 4), 0)
            << "level " << i;
    }
}

// Level 0 grows to a padded size with the bitmap centred in it, and each further level halves both
// sides until one side is odd. For 100x100, level 0 is 104x104 with 2 pixels on each side, then
// 52, 26 and 13.
TEST(BitmapMan, CreateMipsPadsCentresAndHalves) {
    const struct {
        int32_t w, h;
        std::vector<std::pair<int32_t, int32_t>> levels;
        int32_t x0, y0; // where the bitmap lies in level 0
    } cases[] = {
        {100, 100, {{104, 104}, {52, 52}, {26, 26}, {13, 13}}, 2, 2},
        {1, 1, {{1, 1}}, 0, 0},
        {64, 48, {{64, 48}, {32, 24}, {16, 12}, {8, 6}, {4, 3}}, 0, 0},
        {1000, 10, {{1000, 10}, {500, 5}}, 0, 0},
        {3, 200, {{3, 200}}, 0, 0}, // an odd side of 3 takes no padding: one level
        {65536, 1, {{65536, 1}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SImage img0;
        MakeImage(img0, c.w, c.h);
        BitmapEntry e;
        ASSERT_EQ(BitmapMan().CreateMips(&e, img0), 1);
        ASSERT_EQ(e.imgs, int32_t(c.levels.size()));
        for (size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(e.img[i].w, c.levels[i].first) << "level " << i;
            EXPECT_EQ(e.img[i].h, c.levels[i].second) << "level " << i;
        }
        // The bitmap lies at (x0, y0) in level 0, the padding is transparent.
        EXPECT_EQ(e.picture, CRect(c.x0, c.y0, c.x0 + c.w, c.y0 + c.h));
        // About 17 samples along each side, with a step of at least 1, rather than every pixel.
        for (int32_t y = 0; y < e.img[0].h; y += std::max(1, e.img[0].h / 17))
            for (int32_t x = 0; x < e.img[0].w; x += std::max(1, e.img[0].w / 17)) {
                const bool inside = x >= c.x0 && y >= c.y0 && x < c.x0 + c.w && y < c.y0 + c.h;
                // Pixels inside the picture are the source shifted by (x0, y0); pixels in the
                // padding are 0.
                const uint32_t want = inside ? img0.buf[size_t(y - c.y0) * c.w + (x - c.x0)] : 0;
                ASSERT_EQ(e.img[0].buf[size_t(y) * e.img[0].w + x], want) << x << "," << y;
            }
        // Size counts 4 bytes per pixel over all levels. For 64x48 that is (3072 + 768 + 192 + 48
        // + 12) * 4 = 16368.
        EXPECT_EQ(e.Size(), [&] {
            int64_t s = 0;
            for (const auto& l : c.levels)
                s += int64_t(l.first) * l.second * 4;
            return s;
        }());
    }
}

// A bitmap section keeps level 0 with its padding, not the bitmap's size:
// read back, the bitmap is found in the padding again. A clear row of the
// bitmap's own at its edge stays in it where the padding rule allows no
// wider padding.
TEST(BitmapMan, ASectionReadBackFindsTheBitmapInItsPadding) {
    // Only level 0 is written, so the reader must find picture again from the padded image alone.
    // For 100x100 with a clear top row, the picture must still come back as (2, 2, 102, 102).
    const struct {
        int32_t w, h;
        bool clearTopRow;
    } cases[] = {{100, 100, false}, {640, 480, false}, {200, 150, false}, {90, 30, false},
                 {100, 100, true},  {1, 1, false},     {3, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.clearTopRow ? " clear top row" : ""));
        SImage img0;
        MakeImage(img0, c.w, c.h);
        // Zeroes the first w pixels, which is row 0 of the bitmap.
        if (c.clearTopRow) std::fill(img0.buf, img0.buf + c.w, 0u);
        BitmapEntry e;
        ASSERT_EQ(BitmapMan().CreateMips(&e, img0), 1);
        std::vector<uint8_t> bytes;
        CArchive ar(bytes);
        // A section of one record written by hand: section version, count, record version and key,
        // followed by the padded level 0 in the image's own format.
        ar << int32_t(1) << int32_t(1) << int32_t(1) << std::string("k");
        e.img[0].Write(ar);
        ar.Close();
        BitmapMan man;
        ASSERT_EQ(ReadSection(man, bytes), 1);
        ASSERT_NE(man.Find("k"), nullptr);
        EXPECT_EQ(man.Find("k")->picture, e.picture);
    }
}

// Level-1 pixel (1, 1) covers level-0 pixels (2..3, 2..3), all inside the bitmap at (2, 2). Pixels
// (0, 0) and (51, 51) cover only padding.
TEST(BitmapMan, HalfLevelsAverageTheLevelAbove) {
    // Opaque red 100x100: in level 1 (52x52) the pixels over the bitmap stay red,
    // the corner over the padding stays transparent, the edge averages half.
    SImage img0;
    img0.Create(100, 100, 0xFFFF0000);
    BitmapEntry e;
    ASSERT_EQ(BitmapMan().CreateMips(&e, img0), 1);
    const SImage& l1 = e.img[1];
    EXPECT_EQ(l1.buf[1 * 52 + 1], 0xFFFF0000u);
    EXPECT_EQ(l1.buf[25 * 52 + 25], 0xFFFF0000u);
    EXPECT_EQ(l1.buf[0], 0u);
    EXPECT_EQ(l1.buf[51 * 52 + 51], 0u);
    // Level 2 pixel (0, 0) covers level-1 pixels (0..1, 0..1): one red of four.
    const uint32_t p = e.img[2].buf[0];
    // Alpha is averaged along with the colour. Level-1 pixels (0, 0), (1, 0) and (0, 1) are
    // padding, leaving 255 / 4 within 1.
    EXPECT_NEAR(double(p >> 24), 255.0 / 4, 1.0);
    EXPECT_EQ(p & 0xFFFF, 0u);
}

// An image with no pixels makes CreateMips return 0 and leaves the entry with no levels.
TEST(BitmapMan, CreateMipsRefusesAnEmptyImage) {
    SImage empty;
    BitmapEntry e;
    EXPECT_EQ(BitmapMan().CreateMips(&e, empty), 0);
    EXPECT_EQ(e.imgs, 0);
}

// The cases show the choice moving to level 1 between 0.7 and 0.69, to level 2 between 0.35 and
// 0.34, and to level 3 between 0.175 and 0.17. The scale written back is the chosen level's, 1 /
// 2^level. With one level, level 0 is always returned.
TEST(BitmapMan, GetMipPicksTheLevelForTheScale) {
    SImage img0;
    MakeImage(img0, 100, 100);
    BitmapEntry four, one;
    BitmapMan man;
    ASSERT_EQ(man.CreateMips(&four, img0), 1);
    four.key = "k";
    SImage tiny;
    MakeImage(tiny, 1, 1);
    ASSERT_EQ(man.CreateMips(&one, tiny), 1);
    one.key = "k";
    const struct {
        BitmapEntry* e;
        float wanted;
        int level;
        float scale;
    } cases[] = {
        {&four, 2.0f, 0, 1.0f},    {&four, 0.7f, 0, 1.0f},     {&four, 0.69f, 1, 0.5f},
        {&four, 0.35f, 1, 0.5f},   {&four, 0.34f, 2, 0.25f},   {&four, 0.175f, 2, 0.25f},
        {&four, 0.17f, 3, 0.125f}, {&four, 0.001f, 3, 0.125f}, // no level past the last
        {&one, 0.34f, 0, 1.0f},    {&one, 0.7f, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "levels " << c.e->imgs << " wanted " << c.wanted);
        float s = c.wanted;
        // The result points into the entry's own img array, and s is overwritten with that level's
        // scale.
        EXPECT_EQ(man.GetMip(c.e, "k", &s), &c.e->img[c.level]);
        EXPECT_EQ(s, c.scale);
    }
    // With no scale given, level 0 is returned. A key that differs from the entry's gives nullptr
    // and leaves s as it was.
    EXPECT_EQ(man.GetMip(&four, "k", nullptr), &four.img[0]);
    float s = 0.1f;
    EXPECT_EQ(man.GetMip(&four, "other", &s), nullptr);
    EXPECT_EQ(s, 0.1f);
}

TEST(BitmapMan, SectionRoundTripKeepsKeysOrderAndPixels) {
    // Sizes whose level 0 needs no padding: reading rebuilds the same levels.
    BitmapMan src;
    ASSERT_EQ(ReadSection(src, Section(1, 2, {{1, "a", 64, 48}, {1, "b", 3, 5}})), 1);
    ASSERT_EQ(src.GetCount(), 2);
    const std::vector<uint8_t> bytes = WriteSection(src, Keys({"b", "a"}));

    BitmapMan dst;
    ASSERT_EQ(ReadSection(dst, bytes), 1);
    ASSERT_EQ(dst.GetCount(), 2);
    for (const char* k : {"a", "b"}) {
        SCOPED_TRACE(k);
        ExpectSameLevels(src.Find(k), dst.Find(k));
    }
    // Records go out in the order of the keys: "b" first.
    CArchive ar(bytes.data(), bytes.size());
    int32_t version, count, recVersion;
    std::string firstKey;
    ar >> version >> count >> recVersion >> firstKey;
    EXPECT_EQ(version, 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(firstKey, "b");

    // Reading keys that are already cached adds nothing and keeps the entries.
    const BitmapEntry* before = dst.Find("a");
    // A second read of the same bytes must keep the existing entries (same pointers) rather than
    // replace or add to them.
    ASSERT_EQ(ReadSection(dst, bytes), 1);
    EXPECT_EQ(dst.GetCount(), 2);
    EXPECT_EQ(dst.Find("a"), before);
}

TEST(BitmapMan, WriteCountsOnlyTheRecordsItWrites) {
    BitmapMan man;
    ASSERT_EQ(ReadSection(man, Section(1, 1, {{1, "a", 4, 4}})), 1);
    ReportRecorder rec;
    // "missing" has no entry. Write raises one report but still writes "a", and its count must
    // match the one record written.
    const std::vector<uint8_t> bytes = WriteSection(man, Keys({"missing", "a"}));
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"nbm!=0"});
    BitmapMan back;
    ASSERT_EQ(ReadSection(back, bytes), 1);
    EXPECT_EQ(back.GetCount(), 1);
    EXPECT_NE(back.Find("a"), nullptr);
    // Nothing to write: an empty section that reads back.
    BitmapMan none;
    // An empty key list still writes a valid section, which holds no records.
    ASSERT_EQ(ReadSection(none, WriteSection(man, StrArray())), 1);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(BitmapMan, CorruptSectionsFailAndLeaveTheCacheAsItWas) {
    // Layout of a one-record section: version 0..3, count 4..7, record version
    // 8..11, key length 12, key 13, image version 14..17, width 18..21,
    // height 22..25, pixels.
    std::vector<uint8_t> wideKey = Section(1, 1, {{1, "k", 2, 2}});
    // Byte 12 becomes 0xFF and two bytes are inserted after it, so the key reads as a wide string,
    // which must be refused.
    wideKey[12] = 0xFF, wideKey.insert(wideKey.begin() + 13, {0xFE, 0xFF}); // marks a wide string
    std::vector<uint8_t> keyPastEnd = Section(1, 1, {{1, "k", 2, 2}});
    // Claims a 200-byte key where only the rest of the short section remains.
    keyPastEnd[12] = 200;
    std::vector<uint8_t> tallImage = Section(1, 1, {{1, "k", 2, 2}});
    // Sets the high byte of the little-endian height.
    tallImage[25] = 0x40; // height 0x40000002
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"newer section", Section(2, 1, {{1, "a", 2, 2}}), 0},
        {"no records", Section(1, 0, {}), 1},
        {"negative count", Section(1, -5, {}), 1},
        {"count beyond the bytes", Section(1, 3, {{1, "a", 2, 2}, {1, "b", 2, 2}}), 0},
        {"huge count", Section(1, 0x7FFFFFFF, {{1, "a", 2, 2}}), 0},
        {"newer record after a good one", Section(1, 2, {{1, "a", 2, 2}, {2, "b", 2, 2}}), 0},
        {"key with a 16-bit length", Section(1, 1, {{1, std::string(300, 'k'), 2, 2}}), 1},
        {"wide-string key", wideKey, 0},
        {"key longer than the bytes left", keyPastEnd, 0},
        {"image larger than the bytes left", tallImage, 0},
        {"zero-size image", Section(1, 1, {{1, "a", 0, 5}}), 0},
        {"negative width", Section(1, 1, {{1, "a", -2, 5}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapMan man;
        ASSERT_EQ(ReadSection(man, Section(1, 1, {{1, "old", 2, 2}})), 1);
        EXPECT_EQ(ReadSection(man, c.bytes), c.result);
        // Only refused sections are checked; the accepted ones may add their records.
        if (c.result == 0) {
            EXPECT_EQ(man.GetCount(), 1);
            EXPECT_NE(man.Find("old"), nullptr);
        }
    }
}

TEST(BitmapMan, TruncatedSectionsFailAtEveryLength) {
    const std::vector<uint8_t> full = Section(1, 2, {{1, "first", 3, 2}, {1, "second", 2, 2}});
    // Every length short of the whole is refused, even one that ends after the first complete
    // record, and the cache stays empty.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        BitmapMan man;
        const std::vector<uint8_t> part(full.begin(), full.begin() + n);
        EXPECT_EQ(ReadSection(man, part), 0);
        EXPECT_EQ(man.GetCount(), 0);
    }
    BitmapMan man;
    EXPECT_EQ(ReadSection(man, full), 1);
    EXPECT_EQ(man.GetCount(), 2);
}

// The entries "a" (4x4, 2x2, 1x1: 84 bytes), "b" and "c". Entries in neither list are freed. The
// result adds up the sizes of keys in the first list and not in the second: 84 for "a" on the
// first call, 0 on the second, where "a" is in both. Two empty lists free everything.
TEST(BitmapMan, FreeBitmapsKeepsListedEntriesAndCountsThoseOnlyInTheFirstList) {
    BitmapMan man;
    ASSERT_EQ(ReadSection(man, Section(1, 3, {{1, "a", 4, 4}, {1, "b", 2, 2}, {1, "c", 1, 1}})), 1);
    const int64_t sizeA = man.Find("a")->Size();
    EXPECT_EQ(sizeA, (4 * 4 + 2 * 2 + 1) * 4);
    EXPECT_EQ(man.FreeBitmaps(Keys({"a", "b"}), Keys({"b"})), sizeA);
    EXPECT_EQ(man.GetCount(), 2);
    EXPECT_EQ(man.Find("c"), nullptr);
    EXPECT_EQ(man.FreeBitmaps(Keys({"a"}), Keys({"a", "b"})), 0);
    EXPECT_EQ(man.GetCount(), 2);
    EXPECT_EQ(man.FreeBitmaps(StrArray(), StrArray()), 0);
    EXPECT_EQ(man.GetCount(), 0);
    EXPECT_EQ(man.FreeBitmaps(StrArray(), StrArray()), 0);
}

class BitmapManFiles : public testing::Test {
  protected:
    void SetUp() override {
        // The directory name holds the process id and the test's name, so concurrent runs and
        // tests don't share files. It is removed before use and again afterwards.
        dir = fs::temp_directory_path() / ("bitmapman-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BitmapManFiles, LoadBitmapKeysTheFileAndDecodesItOnce) {
    const std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // The comma in the file name makes the size check below go by the key's last comma.
    const std::string path = (dir / "a,b.png").string();
    const sample::Bytes png = sample::Png(2, 2, px, false);
    sample::WriteFile(path, png);

    BitmapMan man;
    std::string key;
    ASSERT_EQ(man.LoadBitmap(path, key), 1);
    // The key starts with the path and a comma and ends with the file's size in bytes.
    EXPECT_EQ(key.rfind(path + ",", 0), 0u) << key;
    EXPECT_EQ(key.substr(key.rfind(',')), "," + std::to_string(png.size()));
    const BitmapEntry* e = man.Find(key);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->imgs, 2); // 2x2 halves once
    EXPECT_EQ(e->img[0].buf[0], 0xFFFF0000u);
    EXPECT_EQ(e->img[0].buf[3], 0xFFFFFFFFu);

    // Loading the unchanged file again returns the same key and entry, with nothing added.
    std::string again;
    ASSERT_EQ(man.LoadBitmap(path, again), 1);
    EXPECT_EQ(again, key);
    EXPECT_EQ(man.GetCount(), 1);
    EXPECT_EQ(man.Find(key), e);

    // Same size, same times, other bytes: the cached entry answers without
    // decoding (these bytes would not decode).
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Same size, garbage bytes. Access and modification times are then put back, so only the bytes
    // and the status change time differ.
    sample::WriteFile(path, sample::Bytes(png.size(), 'x'));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // Where the file system keeps no creation time the status change time
    // stands in, and writing changed it: the bytes are decoded, and fail.
    struct statx sx {};
    // Whether the file system reports a creation time decides which answer LoadBitmap must give.
    ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx), 0);
    const bool born = (sx.stx_mask & STATX_BTIME) != 0;
    std::string cached;
    EXPECT_EQ(man.LoadBitmap(path, cached), born ? 1 : 0);
    EXPECT_EQ(cached, born ? key : "");

    // A changed file is a new bitmap.
    sample::WriteFile(path, sample::Png(3, 1, {0xFF000000, 0xFF000000, 0xFF000000}, false));
    std::string other;
    ASSERT_EQ(man.LoadBitmap(path, other), 1);
    EXPECT_NE(other, key);
    EXPECT_EQ(man.GetCount(), 2);
}

TEST_F(BitmapManFiles, LoadBitmapFailsWithAnEmptyKeyAndCachesNothing) {
    const std::string text = (dir / "notes.png").string();
    sample::WriteFile(text, {'h', 'e', 'l', 'l', 'o'});
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A non-image file, a missing file, a directory and a FIFO must each fail. The key is reset
    // from "stale" to "" and nothing is cached.
    for (const std::string& path : {text, (dir / "missing.png").string(), dir.string(), fifo}) {
        SCOPED_TRACE(path);
        BitmapMan man;
        std::string key = "stale";
        EXPECT_EQ(man.LoadBitmap(path, key), 0);
        EXPECT_EQ(key, "");
        EXPECT_EQ(man.GetCount(), 0);
    }
}

TEST_F(BitmapManFiles, SectionStoresLevelZeroPaddedAndReadsBackTheSameLevels) {
    // Imported sizes that take padding, one whose padding could grow again
    // (104 would take k = 4 and 112), and sizes that take none.
    const struct {
        int32_t w, h, w0, h0;
    } cases[] = {{100, 100, 104, 104}, {300, 200, 304, 208}, {200, 133, 208, 144},
                 {720, 477, 768, 512}, {64, 48, 64, 48},     {3, 5, 3, 5}};
    BitmapMan src;
    StrArray keys;
    for (const auto& c : cases) {
        SImage img;
        MakeImage(img, c.w, c.h);
        const std::string path = (dir / (std::to_string(c.w) + "x" + std::to_string(c.h) + ".png")).string();
        sample::WriteFile(path,
                          sample::Png(c.w, c.h, std::vector<uint32_t>(img.buf, img.buf + c.w * c.h), false));
        std::string key;
        ASSERT_EQ(src.LoadBitmap(path, key), 1) << path;
        keys.Add(key);
    }
    const std::vector<uint8_t> bytes = WriteSection(src, keys);
    CArchive ar(bytes.data(), bytes.size());
    int32_t version, count;
    ar >> version >> count;
    ASSERT_EQ(count, int32_t(std::size(cases)));
    // Records come in the order the keys were added. Each stores the padded level-0 size, and its
    // pixel bytes are skipped.
    for (const auto& c : cases) {
        int32_t recVersion, imgVersion, w, h;
        std::string key;
        ar >> recVersion >> key >> imgVersion >> w >> h;
        EXPECT_EQ(w, c.w0) << key;
        EXPECT_EQ(h, c.h0) << key;
        ar.ReadInPlace(size_t(w) * h * 4);
    }

    BitmapMan dst;
    // Reading the padded level 0 back must rebuild every level as the source had it.
    ASSERT_EQ(ReadSection(dst, bytes), 1);
    for (const std::string& k : keys) {
        SCOPED_TRACE(k);
        ExpectSameLevels(src.Find(k), dst.Find(k));
    }
}

} // namespace
