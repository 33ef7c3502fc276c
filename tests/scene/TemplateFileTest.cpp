/*
 * Tests template files by building canvas records from KxSceneHolder objects written through
 * CArchive, prefixing them with a header of magic, version and record count, wrapping the result
 * with WriteEnvelope and loading it through TemplateFile::Load. Each test then checks the loaded
 * entries through Order, which joins their names, and checks the message boxes and reports the
 * fixture's recorders caught. Contents takes the count separately from the records, so tests can
 * state more records than are present or change the magic or version to build damaged files.
 */
#include "scene/TemplateFile.h"

#include "SceneFixture.h"
#include "platform/core/CArchive.h"
#include "scene/StBase.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReportRecorder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A fresh temporary program folder and fresh recorders are made for each test, so message boxes
// and reports from one test never reach another.
class TemplateFileTest : public SceneTest {
  protected:
    std::string PathOf(const char* name) const { return folder.path() + "/" + name; }

    TempProgramFolder folder;
    MessageBoxRecorder boxes;
    ReportRecorder reports;
};

// One canvas record; fixed goes into the holder's fixed flag, and the sort test uses 0 for free
// canvases whose aspect is measured on their objects.
struct Canvas {
    const char* name;
    uint32_t fixed;
    int32_t width, height;
    float shapeWidth = 0; // a shape of this width and half its height when not 0
};

// Writes a single holder on its own archive, so the returned bytes are one record that Contents
// can put in any order, repeat, cut or corrupt.
std::vector<uint8_t> Record(const Canvas& c) {
    KxSceneHolder s;
    s.name = c.name;
    s.fixed = c.fixed;
    s.width = c.width;
    s.height = c.height;
    if (c.shapeWidth > 0) {
        auto* shape = static_cast<KxShape*>(KxGroup::CreateObj(&s, KXT_SHAPE, 1));
        MakeSquareShape(*shape, 0, 0, 1);
        // Replaces the matrix MakeSquareShape set, dropping its translation, so the unit box
        // becomes shapeWidth by shapeWidth / 2; for 400 that is 400 x 200, an aspect near 2.
        shape->mat = MatScaleXY(c.shapeWidth, c.shapeWidth / 2);
    }
    std::vector<uint8_t> out;
    CArchive ar(out);
    s.Write(ar);
    ar.Close();
    return out;
}

// The archive of a template file: header with count, then the records.
std::vector<uint8_t> Contents(uint32_t count, const std::vector<std::vector<uint8_t>>& records,
                              uint32_t magic = TemplateFile::kMagic, uint32_t version = 1) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    // The count is written as given and not taken from records.size(), which lets the failure
    // cases claim three records while giving two, or a count of 0xFFFFFFFF.
    ar << magic << version << count;
    for (const auto& r : records)
        ar.Write(r.data(), r.size());
    ar.Close();
    return out;
}

// Builds well-formed contents whose count matches the number of canvases.
std::vector<uint8_t> Contents(const std::vector<Canvas>& canvases) {
    std::vector<std::vector<uint8_t>> records;
    for (const Canvas& c : canvases)
        records.push_back(Record(c));
    return Contents(static_cast<uint32_t>(records.size()), records);
}

// Names are joined with single spaces, so one string comparison checks both how many entries there
// are and their order; no entries gives "".
std::string Order(const TemplateFile& f) {
    std::string s;
    for (const auto& t : f.entries)
        s += std::string(s.empty() ? "" : " ") + t->name;
    return s;
}

TEST_F(TemplateFileTest, TemplatesComeSortedByAspect) {
    const std::string path = PathOf("free.dat");
    ASSERT_TRUE(WriteEnvelope(path, DataFileKind::Template,
                              Contents({{"wide", 1, 800, 600},
                                        {"square1", 1, 500, 500},
                                        {"tall", 1, 600, 800},
                                        {"square2", 1, 300, 300},
                                        {"shapes", 0, 1, 1, 400},
                                        {"empty", 0, 1, 1}})));
    TemplateFile f;
    ASSERT_EQ(f.Load(path), 1);
    EXPECT_EQ(f.path, path);
    // Equal aspects keep the file's order; a free canvas is measured on its
    // objects, one without objects has no height and gets 1.
    EXPECT_EQ(Order(f), "tall square1 square2 empty wide shapes");
    std::vector<float> aspects;
    for (const auto& t : f.entries)
        aspects.push_back(t->Aspect());
    ASSERT_EQ(aspects.size(), 6u);
    EXPECT_NEAR(aspects.back(), 2, 0.02); // the bounds have a margin
    aspects.pop_back();
    // Width over height, in ascending order: tall 600 / 800 = 0.75, square1, square2 and empty 1,
    // wide 800 / 600 ≈ 1.333, then shapes near 2.
    EXPECT_EQ(aspects, (std::vector<float>{0.75f, 1, 1, 1, 800.0f / 600}));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(TemplateFileTest, EveryLoadReplacesTheTemplates) {
    const std::string a = PathOf("a.dat"), empty = PathOf("empty.dat"), missing = PathOf("missing.dat");
    ASSERT_TRUE(WriteEnvelope(a, DataFileKind::Template, Contents({{"one", 1, 10, 10}, {"two", 1, 10, 20}})));
    ASSERT_TRUE(WriteEnvelope(empty, DataFileKind::Template, Contents(0, {})));
    TemplateFile f;
    ASSERT_EQ(f.Load(a), 1);
    // two is 10 x 20, aspect 0.5, so it sorts before one, aspect 1.
    EXPECT_EQ(Order(f), "two one");
    EXPECT_EQ(f.Load(empty), 1);
    EXPECT_TRUE(f.entries.empty());
    EXPECT_TRUE(boxes.texts().empty());

    ASSERT_EQ(f.Load(a), 1);
    // A failed open still records the path and leaves no entries, so entries from an earlier load
    // never survive a failing load.
    EXPECT_EQ(f.Load(missing), 0);
    EXPECT_EQ(f.path, missing);
    EXPECT_TRUE(f.entries.empty());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + missing + "\n" +
                                                      std::strerror(ENOENT)});
    ASSERT_EQ(f.Load(a), 1);
    f.Clear();
    EXPECT_TRUE(f.entries.empty());
}

// The kept entries show that records read before a failure stay sorted, the failing one is dropped
// and nothing after it is read; a bad header or a count that cannot fit the bytes keeps nothing,
// and every case shows the same damaged-records box.
TEST_F(TemplateFileTest, ATemplateThatFailsIsDroppedAndEndsTheLoad) {
    const std::vector<uint8_t> wide = Record({"wide", 1, 800, 600}), tall = Record({"tall", 1, 600, 800}),
                               third = Record({"third", 1, 500, 500});
    std::vector<uint8_t> badCanvas = Record({"bad", 1, 500, 500});
    badCanvas[12] = 0; // width 0 (after magic, version and the fixed flag)
    badCanvas[13] = badCanvas[14] = badCanvas[15] = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> contents;
        const char* kept;
    } cases[] = {
        {"last cut short", Contents(3, {wide, tall, std::vector<uint8_t>(third.begin(), third.end() - 5)}),
         "tall wide"},
        {"count above the records", Contents(3, {wide, tall}), "tall wide"},
        {"a bad canvas", Contents(3, {wide, badCanvas, tall}), "wide"},
        {"count beyond the bytes", Contents(0xFFFFFFFFu, {wide, tall}), ""},
        {"inner magic", Contents(2, {wide, tall}, TemplateFile::kMagic + 1), ""},
        {"version 2", Contents(2, {wide, tall}, TemplateFile::kMagic, 2), ""},
    };
    const std::string path = PathOf("t.dat");
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteEnvelope(path, DataFileKind::Template, c.contents)) << c.name;
        TemplateFile f;
        // The recorder lives in the fixture for the whole loop, so it is emptied before each case
        // to compare only that case's message.
        boxes.texts().clear();
        EXPECT_EQ(f.Load(path), 0) << c.name;
        EXPECT_EQ(Order(f), c.kept) << c.name;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + path +
                                                          "\nThe file's records are damaged"})
            << c.name;
    }
}

} // namespace
