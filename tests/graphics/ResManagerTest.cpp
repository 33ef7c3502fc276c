/*
 * Tests ResManager's store of named files. The store is a 12-byte little-endian header of index
 * size, data size and record count, then an index of NUL-ended names each followed by a 32-bit
 * offset and size into the data area, then the data. Record, IndexOf, Contents and Store build
 * such stores, either consistent or with chosen fields. The tests cover Find lookups, GetImage
 * decoding to premultiplied pixels while leaving the image unchanged on failure, ReadContents
 * refusing an inconsistent store and dropping the one loaded before, and Load reading
 * data/ires.dat once, ending the process when that store is missing or bad.
 */
#include "graphics/ResManager.h"

#include "SampleImages.h"
#include "graphics/SImage.h"
#include "platform/core/MessageBox.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One index entry, giving a name and where its bytes lie in the data area.
struct Record {
    std::string name;
    uint32_t offset;
    uint32_t size;
};

// Little-endian: 0x01020304 is written as 04 03 02 01.
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each record takes the name length plus 9 bytes, so a one-letter name takes 10.
Bytes IndexOf(const std::vector<Record>& records) {
    Bytes out;
    for (const Record& r : records) {
        out.insert(out.end(), r.name.begin(), r.name.end());
        out.push_back(0);
        PutU32(out, r.offset);
        PutU32(out, r.size);
    }
    return out;
}

// Contents with the header fields as given.
Bytes Contents(uint32_t indexSize, uint32_t dataSize, uint32_t count, const Bytes& index, const Bytes& data) {
    // The header fields are written as given and never checked, so tests can make them disagree
    // with the index and data.
    Bytes out;
    PutU32(out, indexSize);
    PutU32(out, dataSize);
    PutU32(out, count);
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A consistent store of named files laid out back to back.
Bytes Store(const std::vector<std::pair<std::string, Bytes>>& files) {
    // Each offset is the data size so far, so "ab" then "c" get offsets 0 and 2.
    std::vector<Record> records;
    Bytes data;
    for (const auto& [name, bytes] : files) {
        records.push_back({name, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(bytes.size())});
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    const Bytes index = IndexOf(records);
    return Contents(static_cast<uint32_t>(index.size()), static_cast<uint32_t>(data.size()),
                    static_cast<uint32_t>(records.size()), index, data);
}

const Bytes kRed = sample::Png(1, 1, {0xFFFF0000}, false);
// Opaque, half transparent and clear pixels.
const Bytes kMixed = sample::Png(3, 1, {0xFF102030, 0x80FF0000, 0x00FFFFFF}, true);

std::string Text(const uint8_t* data, uint32_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

TEST(ResManager, FindTakesTheFirstOfTwoNamesAndTellsCaseApart) {
    ResManager rm;
    const Bytes store =
        Store({{"btn.png", Bytes{'a', 'b'}}, {"BTN.png", Bytes{'c'}}, {"btn.png", Bytes{'d', 'e', 'f'}}, {"none", {}}});
    ASSERT_TRUE(rm.ReadContents(store.data(), store.size()));
    const uint8_t* data = nullptr;
    // Find returns the first entry's size, 2 and not 3, and points data at its bytes.
    ASSERT_EQ(rm.Find("btn.png", data), 2u);
    EXPECT_EQ(Text(data, 2), "ab");
    ASSERT_EQ(rm.Find("BTN.png", data), 1u);
    EXPECT_EQ(Text(data, 1), "c");
    // A failed Find must leave the pointer untouched, which kept checks below.
    const uint8_t* kept = data;
    EXPECT_EQ(rm.Find("Btn.png", data), 0u);
    EXPECT_EQ(rm.Find("btn", data), 0u);
    EXPECT_EQ(data, kept);
    EXPECT_EQ(rm.Find("none", data), 0u); // an empty entry counts as missing
}

TEST(ResManager, GetImageDecodesPremultiplied) {
    ResManager rm;
    const Bytes store = Store({{"mixed.png", kMixed}, {"red.png", kRed}});
    ASSERT_TRUE(rm.ReadContents(store.data(), store.size()));
    ReportRecorder reports;
    SImage image;
    // GetImage replaces the image's size and pixels with the decoded ones.
    ASSERT_EQ(rm.GetImage("mixed.png", image), 1);
    ASSERT_EQ(image.w, 3);
    ASSERT_EQ(image.h, 1);
    EXPECT_EQ(image.buf[0], 0xFF102030u);
    EXPECT_EQ(image.buf[1], 0x80800000u); // 255 * 129 >> 8
    // A clear pixel premultiplies to zero in every channel.
    EXPECT_EQ(image.buf[2], 0x00000000u);
    ASSERT_EQ(rm.GetImage("red.png", image), 1);
    ASSERT_EQ(image.w, 1);
    EXPECT_EQ(image.buf[0], 0xFFFF0000u);
    EXPECT_TRUE(reports.reports().empty());
}

// Every failure leaves the image as it was.
TEST(ResManager, MissingOrDamagedImagesAreReportedAndYieldNothing) {
    Bytes badCrc = kRed;
    badCrc[29] ^= 0xFF; // inside the header chunk's checksum
    Bytes badData = kRed;
    for (size_t i = 41; i + 12 < badData.size(); ++i) badData[i] ^= 0x5A; // the compressed pixels
    const struct {
        const char* what;
        Bytes bytes;
        const char* expression;
    } cases[] = {
        {"signature only", Bytes(kRed.begin(), kRed.begin() + 8), "res!=0"},
        {"cut in the pixel data", Bytes(kRed.begin(), kRed.end() - 20), "res!=0"},
        {"header checksum", badCrc, "res!=0"},
        {"scrambled pixel data", badData, "res!=0"},
        {"a JPEG", sample::Jpeg(1, 1, {0xFFFF0000}), "res!=0"},
        {"no bytes", Bytes{}, "dsz>0"},
    };
    // Each case is stored as x.png. A decoding failure is reported as "res!=0" and an empty entry
    // as "dsz>0", in both cases once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResManager rm;
        const Bytes store = Store({{"x.png", c.bytes}});
        ASSERT_TRUE(rm.ReadContents(store.data(), store.size()));
        ReportRecorder reports;
        SImage image;
        // The image is filled beforehand so the test can see that a failed GetImage keeps the old
        // size and pixels.
        ASSERT_EQ(image.Create(2, 2, 0xFF336699), 1);
        EXPECT_EQ(rm.GetImage("x.png", image), 0);
        EXPECT_EQ(reports.expressions(), std::vector<std::string>{c.expression});
        ASSERT_EQ(image.w, 2);
        EXPECT_EQ(image.buf[3], 0xFF336699u);
    }
    ResManager rm;
    ReportRecorder reports;
    SImage image;
    // A name absent from an empty store is reported like an empty entry, and the image keeps its
    // null buffer.
    EXPECT_EQ(rm.GetImage("absent.png", image), 0);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"dsz>0"});
    EXPECT_EQ(image.buf, nullptr);
}

TEST(ResManager, MalformedContentsAreRefusedWhole) {
    const Bytes data = {1, 2, 3, 4, 5, 6};
    const std::vector<Record> two = {{"a", 0, 2}, {"b", 2, 4}};
    const Bytes index = IndexOf(two);
    // With two one-letter names n is 20, so the full contents are 12 + 20 + 6 = 38 bytes.
    const uint32_t n = static_cast<uint32_t>(index.size());
    // After the "a" record, nine 'b' bytes run to the end of the index without a NUL.
    Bytes noNul = IndexOf({{"a", 0, 2}});
    noNul.insert(noNul.end(), {'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'});
    // Dropping 3 bytes cuts into the size field of record "b".
    const Bytes cutRecord = Bytes(index.begin(), index.end() - 3);
    // The wrap cases sum in 32 bits to plausible values. 0xFFFFFFFF + (n + 7) wraps to n + 6, the
    // real bytes after the header, and 0xFFFFFFF0 + 0x12 wraps to 2, inside the 6 data bytes, so
    // both must be refused.
    const struct {
        const char* what;
        Bytes contents;
    } cases[] = {
        {"shorter than the header", Bytes(8, 0)},
        {"index larger than the contents", Contents(n + 1, 6, 2, index, data)},
        {"a byte after the data area", Contents(n, 5, 2, index, data)},
        {"sizes that wrap in 32 bits", Contents(0xFFFFFFFFu, n + 7, 2, index, data)},
        {"more records counted than stored", Contents(n, 6, 3, index, data)},
        {"fewer records counted than stored", Contents(n, 6, 1, index, data)},
        {"a count no index can hold", Contents(n, 6, 0xFFFFFFFFu, index, data)},
        {"a name without its end", Contents(static_cast<uint32_t>(noNul.size()), 6, 2, noNul, data)},
        {"a record cut short", Contents(n - 3, 6, 2, cutRecord, data)},
        {"an image past the data area", Contents(n, 6, 2, IndexOf({{"a", 0, 2}, {"b", 2, 5}}), data)},
        {"an offset past the data area", Contents(n, 6, 2, IndexOf({{"a", 0, 2}, {"b", 7, 0}}), data)},
        {"offset and size that wrap in 32 bits",
         Contents(n, 6, 2, IndexOf({{"a", 0, 2}, {"b", 0xFFFFFFF0u, 0x12}}), data)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResManager rm;
        // A good store is loaded first so each case also shows that a refused store drops what was
        // there.
        const Bytes good = Store({{"old", Bytes{9}}});
        ASSERT_TRUE(rm.ReadContents(good.data(), good.size()));
        EXPECT_FALSE(rm.ReadContents(c.contents.data(), c.contents.size()));
        const uint8_t* p = nullptr;
        EXPECT_EQ(rm.Find("old", p), 0u);
        EXPECT_EQ(rm.Find("a", p), 0u);
    }
    // The same layout with consistent fields is taken, an image ending at the data area's end included.
    ResManager rm;
    // Record "b" has offset 2 and size 4 and ends at byte 6, exactly the data area's end.
    ASSERT_TRUE(rm.ReadContents(Contents(n, 6, 2, index, data).data(), 12 + n + 6));
    const uint8_t* p = nullptr;
    ASSERT_EQ(rm.Find("b", p), 4u);
    // p[3] is data byte 5, whose value is 6.
    EXPECT_EQ(p[3], 6);
    // A 12-byte header of zeros is taken as an empty store.
    const Bytes empty = Contents(0, 0, 0, {}, {});
    EXPECT_TRUE(rm.ReadContents(empty.data(), empty.size()));
}

TEST(ResManager, LoadReadsTheProgramFoldersStoreOnce) {
    TempProgramFolder folder;
    // WriteEnvelope writes the store as an InterfaceImages data file where Load looks for it.
    ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/ires.dat", DataFileKind::InterfaceImages,
                              Store({{"red.png", kRed}})));
    ResManager rm;
    ASSERT_EQ(rm.Load(folder.path()), 1);
    SImage image;
    ASSERT_EQ(rm.GetImage("red.png", image), 1);
    EXPECT_EQ(image.buf[0], 0xFFFF0000u);

    ReportRecorder reports;
    // A second Load is refused and reported, while the first store stays usable.
    EXPECT_EQ(rm.Load(folder.path()), 0);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"(rdata==NULL)&&(fdesc==NULL)"});
    EXPECT_EQ(rm.GetImage("red.png", image), 1);
}

TEST(ResManagerDeathTest, AMissingOrDamagedStoreEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempProgramFolder folder;
    const std::string path = folder.path() + "/data/ires.dat";
    const Bytes goodStore = Store({{"red.png", kRed}});
    Bytes badIndex = goodStore;
    // Byte 8 is the low byte of the record count.
    badIndex[8] = 2; // two records counted, one stored
    const struct {
        const char* what;
        DataFileKind kind;
        Bytes contents;
    } cases[] = {
        {"another kind of file", DataFileKind::FontLib, goodStore},
        {"unpacks to nothing", DataFileKind::InterfaceImages, Bytes{}},
        {"damaged index", DataFileKind::InterfaceImages, badIndex},
    };
    // The parentheses are escaped because EXPECT_EXIT matches a regular expression.
    const std::string message = "Data file \\(ires.dat\\) is not valid or corrupted, please reinstall software "
                                "from the official website https?://";
    // With no message box handler the message goes to stderr, where EXPECT_EXIT matches it.
    SetMessageBoxHandler(nullptr); // the message goes to stderr
    {
        ResManager rm;
        EXPECT_EXIT(rm.Load(folder.path()), testing::ExitedWithCode(1), message) << "missing file";
        // Truncating leaves an empty ires.dat in place.
        std::ofstream(path, std::ios::trunc).close();
        EXPECT_EXIT(rm.Load(folder.path()), testing::ExitedWithCode(1), message) << "empty file";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are a wrong-kind file, empty contents and a count of two records with one
        // stored.
        ASSERT_TRUE(WriteEnvelope(path, c.kind, c.contents));
        ResManager rm;
        EXPECT_EXIT(rm.Load(folder.path()), testing::ExitedWithCode(1), message);
    }
}

} // namespace
