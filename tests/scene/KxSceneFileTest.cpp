/*
 * Checks that scene documents survive a save to disk and a read back, and how saving and reading
 * fail. Each test works in a temporary program folder and records message boxes and reports, so it
 * can assert which messages appeared and that there were none otherwise. Round trips compare the
 * read document with the one written. Byte checks inspect the record head and the bitmap section.
 * Failure cases check the message text and the state a failed read leaves in the document.
 * FillDocument builds the shared "full" document; TearDown empties the static bitmap cache
 * StBase::bitman, which outlives every fixture.
 */
#include "scene/KxScene.h"

#include "BlockRecord.h"
#include "CachedBitmap.h"
#include "SceneFixture.h"
#include "graphics/DataEnvelope.h"
#include "scene/KxBitmap.h"
#include "scene/KxText.h"
#include "scene/StBase.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class KxSceneFileTest : public SceneTest {
  protected:
    // The bitmap cache is static, so an image cached or read by one test would otherwise still be
    // found by the next one.
    void TearDown() override { StBase::bitman.FreeBitmaps({}, {}); }

    std::string PathOf(const char* name) const { return folder.path() + "/" + name; }

    TempProgramFolder folder;
    MessageBoxRecorder boxes;
    ReportRecorder reports;
};

// Reads the whole file into memory so two written files can be compared byte for byte.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Creates a shape inside g and makes it a square through MakeSquareShape, placed by x.
KxShape* AddShape(KxGroup& g, float x) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&g, KXT_SHAPE, 1));
    MakeSquareShape(*s, x, 5, 20);
    return s;
}

// The object holds only the cache key in bmid; the pixels stay in StBase::bitman, which is why
// several objects can share one image.
KxBitmap* AddBitmap(KxGroup& g, const std::string& key, float x) {
    auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&g, KXT_BITMAP, 1));
    b->bmid = key;
    b->mat = MatTranslateXY(x, 0);
    return b;
}

SImage Plain(int w, int h, uint32_t color) {
    SImage img;
    img.Create(w, h, color);
    return img;
}

// A document with every kind of object, styles switched on and a bitmap
// used three times (twice inside a group).
void FillDocument(KxScene& doc) {
    // The image has to be in the cache under "photo" before Write, because the three bitmap
    // objects below name it only by that key.
    CacheImage("photo", Plain(8, 6, 0xFF336699));
    doc.fixed = 1;
    doc.width = 640;
    doc.height = 480;
    doc.units = 2;
    doc.dpi = 300;
    doc.bkcolor = {12.5f, 200, 100};
    doc.transparent = 1;
    doc.name = "root";
    KxShape* s = AddShape(doc, 0);
    s->name = "square";
    // The styles are set while the shape is selected, and the selection is cleared again further
    // down, so the written document carries the styles with nothing selected.
    s->SelectIf(s);
    s->SetProp("styles.stroke.enable", 1);
    s->SetProp("styles.stroke.size", 7);
    s->SetProp("styles.emboss.enable", 1);
    s->SetProp("styles.outshad.enable", 1);
    s->blend = 3;
    s->SetSelected(0);
    auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
    t->text = "Logo";
    t->font = "Some Face";
    AddBitmap(doc, "photo", 10);
    auto* g = static_cast<KxGroup*>(KxGroup::CreateObj(&doc, KXT_GROUP, 1));
    AddBitmap(*g, "photo", 20);
    AddBitmap(*g, "photo", 30);
    // The last child of the group gets reflect switched on, so a flag on a nested object also has
    // to come through the round trip.
    AddShape(*g, 40)->reflect.enable = 1;
    g->name = "group";
}

TEST_F(KxSceneFileTest, DocumentsRoundTrip) {
    // "empty" has canvas fields and glitter but no objects; "full" has every kind of object.
    struct Case {
        const char* name;
        void (*fill)(KxScene&);
    } cases[] = {
        {"empty", [](KxScene& d) {
             d.fixed = 1, d.width = 1000, d.height = 20, d.dpi = 96, d.name = "root only";
             d.glitter.enable = 1;
         }},
        {"full", FillDocument},
    };
    // Both cases use the same path, so the second Write replaces the file of the first.
    for (const auto& c : cases) {
        KxScene doc, back;
        c.fill(doc);
        const std::string path = PathOf("round.vumo");
        ASSERT_EQ(doc.Write(path), 1) << c.name;
        ASSERT_EQ(back.Read(path), 1) << c.name;
        // IsEqual compares the whole documents; the size check separately reports a different
        // count of top-level objects.
        EXPECT_TRUE(back.IsEqual(&doc)) << c.name;
        EXPECT_EQ(back.objs.size(), doc.objs.size()) << c.name;
    }
    // Neither case may have shown a message box or filed a report.
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(KxSceneFileTest, ABitmapUsedThreeTimesIsStoredOnce) {
    KxScene doc;
    FillDocument(doc);
    // KxSceneHolder::Write gives the bare record with no file envelope, so the bytes start at the
    // record head.
    const auto bytes = ArchiveBytes([&](CArchive& ar) { doc.KxSceneHolder::Write(ar); });
    CArchive ar(bytes.data(), bytes.size());
    // Head layout read here: two words, nine canvas words that are skipped, then the version and
    // entry count of the section that follows.
    uint32_t magic, version, skip[9];
    int32_t sectionVersion, count;
    ar >> magic >> version;
    for (uint32_t& v : skip) // the canvas: 9 words
        ar >> v;
    ar >> sectionVersion >> count;
    EXPECT_EQ(magic, 14815u);
    EXPECT_EQ(version, 10u);
    // One stored entry, although three bitmap objects refer to "photo".
    EXPECT_EQ(count, 1);

    // Read into a fresh cache, the bitmap comes back from the file.
    const std::string path = PathOf("bitmap.vumo");
    ASSERT_EQ(doc.Write(path), 1);
    // With the document cleared and the cache emptied, the read can only get "photo" back from the
    // file itself.
    doc.Clear();
    StBase::bitman.FreeBitmaps({}, {});
    KxScene back;
    ASSERT_EQ(back.Read(path), 1);
    ASSERT_NE(StBase::bitman.Find("photo"), nullptr);
    EXPECT_EQ(StBase::bitman.GetCount(), 1);
}

TEST_F(KxSceneFileTest, SameDocumentGivesIdenticalBytes) {
    KxScene doc;
    FillDocument(doc);
    ASSERT_EQ(doc.Write(PathOf("a.vumo")), 1);
    ASSERT_EQ(doc.Write(PathOf("b.vumo")), 1);
    // Writing the same document twice must give identical files, with nothing in them that varies
    // from one save to the next.
    EXPECT_EQ(FileBytes(PathOf("a.vumo")), FileBytes(PathOf("b.vumo")));
}

// Writes a project file whose scene record is built by hand.
template <class F> std::string WriteRecord(const std::string& path, F&& record) {
    EXPECT_TRUE(WriteDataFile(path, DataFileKind::Project, [&](CArchive& ar) {
        record(ar);
        return true;
    }));
    return path;
}

TEST_F(KxSceneFileTest, RefusedFilesShowThePathAndLeaveAnEmptyHistory) {
    KxScene full;
    FillDocument(full);
    const std::string good = PathOf("good.vumo");
    ASSERT_EQ(full.Write(good), 1);
    // The record is taken out of the valid file's envelope, so the "short" case can put a
    // truncated copy inside a fresh, intact envelope; the damage is then in the record only.
    const std::vector<uint8_t> bytes = [&] {
        std::vector<uint8_t> contents;
        std::vector<uint8_t> file = FileBytes(good);
        EXPECT_TRUE(UnpackEnvelope(DataFileKind::Project, file, contents));
        return contents;
    }();
    // Builds a record made only of the two head words, with nothing after them.
    const auto header = [](uint32_t magic, uint32_t version) {
        return [=](CArchive& ar) { ar << magic << version; };
    };
    // Creates a file of zero length.
    std::ofstream(PathOf("empty.vumo")).close();
    struct Case {
        std::string path;
        size_t objectsLeft; // read before the failure
        std::string reason; // the system's after a failure to open, or the program's own
    } cases[] = {
        {PathOf("missing.vumo"), 0, "\n" + std::string(std::strerror(ENOENT))},
        {PathOf("empty.vumo"), 0, "\nThe file is empty"},
        {WriteRecord(PathOf("v11.vumo"), header(14815, 11)), 0, "\nThe file's records are damaged"},
        {WriteRecord(PathOf("magic.vumo"), header(14816, 10)), 0, "\nThe file's records are damaged"},
        // The file ends inside the group, the last of four objects.
        {WriteRecord(PathOf("short.vumo"), [&](CArchive& ar) { ar.Write(bytes.data(), bytes.size() - 40); }),
         4, "\nThe file's records are damaged"},
    };
    // Each document starts with zoom 3, one shape and an undo snapshot. The checks then show that
    // a failed read leaves zoom at 1, no undo step, the root type, and none of the old objects.
    for (const auto& c : cases) {
        KxScene doc;
        doc.zoom = 3;
        AddShape(doc, 0);
        doc.PushUndo();
        // Cleared before each read so the comparison sees exactly one message per case.
        boxes.texts().clear();
        EXPECT_EQ(doc.Read(c.path), 0) << c.path;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + c.path + c.reason});
        EXPECT_EQ(doc.objs.size(), c.objectsLeft) << c.path;
        EXPECT_FALSE(doc.CanUndo()) << c.path;
        EXPECT_EQ(doc.zoom, 1) << c.path;
        EXPECT_EQ(doc.type, KXT_ROOT);
    }
}

// Two saves to the same name, the second replacing the first. Neither may change or remove these
// files, nor leave any other file behind.
TEST_F(KxSceneFileTest, SavingLeavesTheFilesBesideTheProjectAsTheyAre) {
    // Names like the temporary files of the program, but the user's own.
    const std::vector<std::string> names = {"logo.vumo.tmp-backup", "logo.vumo.tmp-ABCDEF", "logo.vumo.tmp-a1b2c3",
                                            "logo.vumo.tmp-"};
    for (const std::string& name : names)
        std::ofstream(PathOf(name.c_str()), std::ios::binary) << "the user's " << name;
    KxScene doc;
    FillDocument(doc);
    ASSERT_EQ(doc.Write(PathOf("logo.vumo")), 1);
    ASSERT_EQ(doc.Write(PathOf("logo.vumo")), 1); // replacing the first
    for (const std::string& name : names) {
        const std::vector<uint8_t> kept = FileBytes(PathOf(name.c_str()));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's " + name);
    }
    std::vector<std::string> files;
    // Only regular files are listed. Both lists are sorted because directory_iterator gives no
    // fixed order.
    for (const auto& e : fs::directory_iterator(folder.path()))
        if (e.is_regular_file()) files.push_back(e.path().filename().string());
    std::vector<std::string> want = names;
    want.push_back("logo.vumo");
    std::sort(files.begin(), files.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(files, want);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(KxSceneFileTest, AFailedSaveNamesThePathAndTheReason) {
    KxScene doc;
    const std::string path = PathOf("no-such-folder/x.vumo");
    // The folder does not exist. Write returns 0, the message names the path and the system's text
    // for ENOENT, and no file appears.
    EXPECT_EQ(doc.Write(path), 0);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"File could not be saved: " + path + "\n" + std::strerror(ENOENT)});
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(KxSceneFileTest, AProjectOfMoreThan256MiBReopensPixelEqual) {
    // 8192 x 8192 pixels: 256 MiB of picture data. Each row repeats a run of
    // 64 pixels of its own, which packs fast.
    constexpr int kSide = 8192;
    SImage photo;
    photo.Create(kSide, kSide, 0, 0);
    ASSERT_NE(photo.buf, nullptr);
    for (int y = 0; y < kSide; ++y) {
        uint32_t* row = photo.buf + size_t(y) * kSide;
        // The first 64 pixels of each row come from x + 64 × y, so rows differ from each other;
        // the OR sets the top byte of every pixel.
        for (int x = 0; x < 64; ++x)
            row[x] = (uint32_t(x + 64 * y) * 0x9E3779B1u) | 0xFF000000u;
        // Every later pixel copies the one 64 places before it, so each row is its first 64 pixels
        // repeated.
        for (int x = 64; x < kSide; ++x)
            row[x] = row[x - 64];
    }
    CacheImage("big", photo);
    KxScene doc;
    AddBitmap(doc, "big", 0);
    const std::string path = PathOf("big.vumo");
    ASSERT_EQ(doc.Write(path), 1);
    // Clearing the document and the cache means the read below has to restore the whole image from
    // the file.
    doc.Clear();
    StBase::bitman.FreeBitmaps({}, {});

    KxScene back;
    ASSERT_EQ(back.Read(path), 1);
    EXPECT_TRUE(boxes.texts().empty());
    const BitmapEntry* e = StBase::bitman.Find("big");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->img[0].w, kSide);
    ASSERT_EQ(e->img[0].h, kSide);
    // Every pixel is compared byte for byte with the image that was written, not just the size.
    EXPECT_EQ(std::memcmp(e->img[0].buf, photo.buf, size_t(kSide) * kSide * 4), 0);
}

} // namespace
