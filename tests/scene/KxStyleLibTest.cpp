/*
 * Tests the style library: a list of sample shapes whose styles a user can add, remove, save, load
 * and draw as coloured variants. The fixture points the program folder at a temporary folder
 * holding data/style.dat and sets the current scene. TearDown removes the user data folder and
 * frees the cached bitmaps. LoadLib reads the user's copy when it can, else the program folder's,
 * and the ToFile calls take a lock and start from the file as it stands. Message boxes and failed
 * internal checks are recorded so tests can compare their texts.
 */
#include "scene/KxStyleLib.h"

#include "CachedBitmap.h"
#include "LibFiles.h"
#include "SceneFixture.h"
#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"
#include "platform/core/DataFolders.h"
#include "scene/KxBitmap.h"
#include "scene/KxScene.h"
#include "scene/KxText.h"
#include "scene/StBase.h"
#include "support/MessageBoxRecorder.h"
#include "support/OtherRun.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class KxStyleLibTest : public SceneTest {
  protected:
    // The program path and scene pointer are static and shared by all objects, so they are set
    // here and reset in TearDown.
    void SetUp() override {
        StBase::exe_path = folder.path();
        StBase::gscene = &doc;
    }
    void TearDown() override {
        StBase::gscene = nullptr;
        StBase::exe_path.clear();
        std::error_code ec;
        // Removing the user data folder keeps a test from reading the user's copy that an earlier
        // test saved; errors are ignored.
        fs::remove_all(UserDataFolder(), ec);
        // Frees every cached bitmap so images cached by one test are not found by the next.
        StBase::bitman.FreeBitmaps({}, {});
    }

    // The user's copy lives in the user data folder; 858 gives the program folder's copy.
    static std::string UserCopy() { return UserDataFolder() + "/style.dat"; }
    std::string ProgramCopy() const { return folder.path() + "/data/style.dat"; }

    TempProgramFolder folder;
    KxScene doc;
    MessageBoxRecorder boxes;
    ReportRecorder reports;
};

// A shape entry named name whose every colour triple is colour.
KxShape* AddEntry(KxStyleLib& lib, const std::string& name, HlsColor colour = {100, 200, 120}) {
    // The shape is created inside the library, so it becomes one of its entries. Its colours are
    // then all set to one triple, so a variant's colours can be checked against a single expected
    // value.
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&lib, KXT_SHAPE, 1));
    MakeSquareShape(*s, 0, 0, 40);
    s->name = name;
    ColorList colours;
    s->CollectColors(colours, 0);
    for (HlsColor* c : colours)
        *c = colour;
    return s;
}

std::vector<std::string> Names(const KxStyleLib& lib) {
    StrArray names;
    lib.GetNames(names);
    return {names.begin(), names.end()};
}

// Lightness moves 25 per column from the centre column (2 of 5, 1 of 4) and clamps to 0..240, so
// column 0 of 5 gives 120 - 50 = 70. Hue moves by 239 / (rows - 1) per row and wraps past 239, so
// row 1 of 4 gives 100 + 79.67 = 179.67. The last row of several is gray, with saturation 0.
TEST_F(KxStyleLibTest, VariantsShiftEveryColourByTheirCell) {
    struct Case {
        HlsColor base;
        int column, row, columns, rows;
        HlsColor want;
    } cases[] = {
        // 5 x 4: lightness -50, 0, +50 across; hue +0, +239/3, ..., last row gray.
        {{100, 200, 120}, 0, 0, 5, 4, {100, 200, 70}},
        {{100, 200, 120}, 2, 0, 5, 4, {100, 200, 120}},
        {{100, 200, 120}, 4, 1, 5, 4, {179.666672f, 200, 170}},
        {{100, 200, 120}, 2, 3, 5, 4, {100, 0, 120}},
        {{0, 200, 120}, 2, 3, 5, 4, {239, 0, 120}},
        // 4 columns: c0 1, h0 2.
        {{100, 200, 120}, 0, 0, 4, 2, {100, 200, 95}},
        {{100, 200, 120}, 1, 0, 4, 2, {100, 200, 120}},
        {{100, 200, 120}, 2, 0, 4, 2, {100, 200, 145}},
        {{100, 200, 120}, 3, 0, 4, 2, {100, 200, 170}},
        // Hue wraps by 239: 200 + 239/3 and 200 + 239.
        {{200, 200, 120}, 2, 1, 5, 4, {40.666672f, 200, 120}},
        {{200, 200, 120}, 2, 1, 5, 2, {200, 0, 120}},
        // Lightness clamps.
        {{100, 200, 220}, 4, 0, 5, 4, {100, 200, 240}},
        {{100, 200, 20}, 0, 0, 5, 4, {100, 200, 0}},
        // One row: no hue shift, not gray; one column: no lightness shift.
        {{100, 200, 120}, 4, 0, 5, 1, {100, 200, 170}},
        {{100, 200, 120}, 0, 1, 1, 4, {179.666672f, 200, 120}},
        {{100, 200, 120}, 0, 0, 1, 1, {100, 200, 120}},
    };
    for (const Case& c : cases) {
        KxStyleLib lib;
        AddEntry(lib, "look", c.base);
        std::unique_ptr<KxShape> v(lib.MakeVariant(0, c.column, c.row, c.columns, c.rows));
        ASSERT_NE(v, nullptr);
        ColorList colours;
        v->CollectColors(colours, 0);
        ASSERT_FALSE(colours.empty());
        const std::string where = "cell " + std::to_string(c.column) + "," + std::to_string(c.row) + " of " +
                                  std::to_string(c.columns) + "x" + std::to_string(c.rows);
        // Every colour of the variant must have moved by the same amount.
        for (const HlsColor* got : colours) {
            EXPECT_NEAR(got->h, c.want.h, 1e-4) << where;
            EXPECT_EQ(got->s, c.want.s) << where;
            EXPECT_EQ(got->l, c.want.l) << where;
        }
    }
    EXPECT_TRUE(reports.reports().empty());
}

// A variant copies the entry's name and blocks, resets the matrix to identity and replaces the
// outline with a 1000 x 600 rounded rectangle. The entry's own outline and colours are left as
// they were.
TEST_F(KxStyleLibTest, VariantIsARoundedSquareCopyOfTheEntry) {
    KxStyleLib lib;
    KxShape* entry = AddEntry(lib, "look");
    entry->stroke.enable = 1;
    entry->mat = MatScale(7) * MatTranslateXY(50, 60);
    std::unique_ptr<KxShape> v(lib.MakeVariant(0, 0, 0, 5, 4));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name, "look");
    EXPECT_EQ(v->stroke.enable, 1u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(v->mat.m[i], MatIdentity().m[i]);
    KxShape square;
    CuShape rr;
    rr.BuildRoundRect(1000, 600);
    square.SetOutline(rr);
    EXPECT_TRUE(v->shape.IsEqual(square.shape));
    EXPECT_FALSE(entry->shape.IsEqual(square.shape));
    // The entry keeps its colours.
    EXPECT_EQ(entry->outshad.color, (HlsColor{100, 200, 120}));
}

// Indexes past the end or below zero give null without a report; an entry that is a group gives
// null with a reported check.
TEST_F(KxStyleLibTest, VariantOfAMissingOrNonShapeEntry) {
    KxStyleLib lib;
    AddEntry(lib, "look");
    EXPECT_EQ(lib.MakeVariant(1, 0, 0, 5, 4), nullptr);
    EXPECT_EQ(lib.MakeVariant(-1, 0, 0, 5, 4), nullptr);
    EXPECT_TRUE(reports.reports().empty());

    KxGroup::CreateObj(&lib, KXT_GROUP, 1);
    EXPECT_EQ(lib.MakeVariant(1, 0, 0, 5, 4), nullptr);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"(ns<(int)objs.size())&&(objs[ns]->type==1)"});
}

// Out-of-range indexes return 1 and remove nothing; a valid index removes that entry and closes
// the gap.
TEST_F(KxStyleLibTest, RemoveStyleOutsideTheEntriesDoesNothing) {
    KxStyleLib lib;
    for (const char* n : {"a", "b", "c"})
        AddEntry(lib, n);
    for (int index : {-1, 3, 1000})
        EXPECT_EQ(lib.RemoveStyle(index), 1);
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"a", "b", "c"}));
    lib.RemoveStyle(1);
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"a", "c"}));
    lib.RemoveStyle(1);
    lib.RemoveStyle(0);
    EXPECT_TRUE(Names(lib).empty());
}

// AddStyle returns 1 whether or not it adds anything. It adds only when exactly one shape or text
// is selected, and it puts the new entry first. A text's style is stored as a shape entry that
// keeps its stroke.
TEST_F(KxStyleLibTest, AddStyleTakesOnlyOneSelectedShapeOrText) {
    struct Case {
        const char* name;
        void (*fill)(KxScene&);
        bool added;
    } cases[] = {
        {"nothing selected", [](KxScene& d) { KxGroup::CreateObj(&d, KXT_SHAPE, 1); }, false},
        {"two shapes",
         [](KxScene& d) {
             KxGroup::CreateObj(&d, KXT_SHAPE, 1)->selected = 1;
             KxGroup::CreateObj(&d, KXT_SHAPE, 1)->selected = 1;
         },
         false},
        {"a group",
         [](KxScene& d) {
             auto* g = static_cast<KxGroup*>(KxGroup::CreateObj(&d, KXT_GROUP, 1));
             KxGroup::CreateObj(g, KXT_SHAPE, 1);
             g->selected = 1;
         },
         false},
        {"a bitmap", [](KxScene& d) { KxGroup::CreateObj(&d, KXT_BITMAP, 1)->selected = 1; }, false},
        {"one shape",
         [](KxScene& d) {
             // The first shape is unselected and must be ignored.
             KxGroup::CreateObj(&d, KXT_SHAPE, 1);
             auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&d, KXT_SHAPE, 1));
             s->stroke.enable = 1;
             s->selected = 1;
         },
         true},
        {"one text",
         [](KxScene& d) {
             auto* t = static_cast<KxText*>(KxGroup::CreateObj(&d, KXT_TEXT, 1));
             t->stroke.enable = 1;
             t->selected = 1;
         },
         true},
    };
    for (const Case& c : cases) {
        // The scene is emptied for each case so objects from the previous case cannot count as
        // selected.
        doc.Clear();
        c.fill(doc);
        KxStyleLib lib;
        AddEntry(lib, "older");
        EXPECT_EQ(lib.AddStyle("mine"), 1) << c.name;
        if (!c.added) {
            EXPECT_EQ(Names(lib), std::vector<std::string>{"older"}) << c.name;
            continue;
        }
        ASSERT_EQ(Names(lib), (std::vector<std::string>{"mine", "older"})) << c.name;
        EXPECT_EQ(lib.objs[0]->type, KXT_SHAPE) << c.name;
        EXPECT_EQ(static_cast<KxShape*>(lib.objs[0])->stroke.enable, 1u) << c.name;
    }
    EXPECT_TRUE(reports.reports().empty());
}

// With no scene, AddStyle returns 1 and adds nothing.
TEST_F(KxStyleLibTest, AddStyleWithoutADocumentDoesNothing) {
    StBase::gscene = nullptr;
    KxStyleLib lib;
    EXPECT_EQ(lib.AddStyle("mine"), 1);
    EXPECT_TRUE(lib.objs.empty());
}

// Two entries with different looks.
void FillLibrary(KxStyleLib& lib) {
    KxShape* a = AddEntry(lib, "Chrome", {10, 20, 30});
    a->SetProp("styles.emboss.enable", 1);
    a->SelectIf(a);
    a->SetProp("styles.stroke.enable", 1);
    a->SetProp("styles.stroke.size", 5);
    a->SetSelected(0);
    KxShape* b = AddEntry(lib, "Neon", {150, 240, 120});
    b->outglow.enable = 1;
    b->blend = 2;
}

// Entries must match in count, and in order under IsEqual.
void ExpectSameEntries(const KxStyleLib& got, const KxStyleLib& want, const char* what) {
    ASSERT_EQ(got.objs.size(), want.objs.size()) << what;
    for (size_t i = 0; i < got.objs.size(); ++i)
        EXPECT_TRUE(got.objs[i]->IsEqual(want.objs[i])) << what << " entry " << i;
}

// With no user's copy, LoadLib reads the program folder's library and makes no user's copy. A save
// to DataFileForWriting creates the user's copy and leaves the program folder's bytes alone. From
// then on LoadLib reads the user's copy.
TEST_F(KxStyleLibTest, ReadsTheUserCopyElseTheProgramFolder) {
    KxStyleLib shipped, mine;
    FillLibrary(shipped);
    ASSERT_EQ(shipped.SaveLib(ProgramCopy()), 1);
    FillLibrary(mine);
    // Dropping Chrome makes the user's library differ from the shipped one.
    mine.RemoveStyle(0);

    KxStyleLib lib;
    ASSERT_EQ(lib.LoadLib(), 1);
    ExpectSameEntries(lib, shipped, "program folder");
    EXPECT_FALSE(fs::exists(UserCopy()));

    // Saving writes the user's copy; the program folder's stays as it was.
    const auto before = FileBytes(ProgramCopy());
    ASSERT_EQ(mine.SaveLib(DataFileForWriting(KxStyleLib::kFileName)), 1);
    EXPECT_TRUE(fs::is_regular_file(UserCopy()));
    EXPECT_EQ(FileBytes(ProgramCopy()), before);
    ASSERT_EQ(lib.LoadLib(), 1);
    ExpectSameEntries(lib, mine, "user copy");
    EXPECT_TRUE(boxes.texts().empty());
}

// A user's copy that cannot be read is kept aside, beside it, never over an
// earlier damaged copy, and the library is the program folder's again: the
// next save writes it with the new style, as if no style had been saved.
TEST_F(KxStyleLibTest, ADamagedUserCopyIsSetAsideForTheProgramFoldersLibrary) {
    KxStyleLib shipped, mine;
    FillLibrary(shipped);
    ASSERT_EQ(shipped.SaveLib(ProgramCopy()), 1);
    AddEntry(mine, "Mine");
    const std::string aside[] = {UserCopy() + ".damaged", UserCopy() + ".damaged-2"};
    // The second pass finds .damaged already taken and sets the new damaged copy aside as
    // .damaged-2.
    for (const std::string& kept : aside) {
        SCOPED_TRACE(kept);
        ASSERT_EQ(mine.SaveLib(DataFileForWriting(KxStyleLib::kFileName)), 1);
        // Halving the file damages its compressed data.
        fs::resize_file(UserCopy(), fs::file_size(UserCopy()) / 2);
        const auto cut = FileBytes(UserCopy());
        boxes.texts().clear();
        KxStyleLib lib;
        // LoadLib still returns 1 because it falls back to the program folder's library.
        EXPECT_EQ(lib.LoadLib(), 1);
        // What is wrong with it, and where it went.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + UserCopy() +
                                                          "\nThe file's compressed data is damaged"
                                                          "\nThe file was set aside as " +
                                                          kept});
        ExpectSameEntries(lib, shipped, "after a damaged copy");
        EXPECT_FALSE(fs::exists(UserCopy()));
        EXPECT_EQ(FileBytes(kept), cut);
    }
    EXPECT_TRUE(fs::exists(aside[0]));
    EXPECT_TRUE(reports.reports().empty());

    // After the set-aside, a save writes the program folder's entries with the new one added at
    // the end.
    KxStyleLib lib;
    ASSERT_EQ(lib.LoadLib(), 1);
    AddEntry(lib, "New");
    ASSERT_EQ(lib.SaveLib(DataFileForWriting(KxStyleLib::kFileName)), 1);
    KxStyleLib back;
    ASSERT_EQ(back.LoadLib(UserCopy()), 1);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"Chrome", "Neon", "New"}));
}

// Returns the number of entries when the name is absent.
int IndexOf(const KxStyleLib& lib, const std::string& name) {
    const std::vector<std::string> names = Names(lib);
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A shape of doc, the only one selected: what AddStyle takes.
void SelectAShape(KxScene& doc) {
    auto* sel = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
    MakeSquareShape(*sel, 0, 0, 40);
    sel->selected = 1;
}

// A damaged user's copy that stayed when the library was read (its folder
// was read-only then) is set aside by the next addition, not written over.
TEST_F(KxStyleLibTest, ADamagedCopyThatStayedIsSetAsideByTheNextChange) {
    KxStyleLib shipped, mine;
    FillLibrary(shipped);
    ASSERT_EQ(shipped.SaveLib(ProgramCopy()), 1);
    AddEntry(mine, "Mine");
    ASSERT_EQ(mine.SaveLib(DataFileForWriting(KxStyleLib::kFileName)), 1);
    fs::resize_file(UserCopy(), fs::file_size(UserCopy()) / 2);
    const auto cut = FileBytes(UserCopy());
    SelectAShape(doc);
    const std::string damaged = "File could not be opened: " + UserCopy() + "\nThe file's compressed data is damaged";
    KxStyleLib lib;
    std::string reason;
    {
        // While the folder is read-only the damaged copy cannot be moved, so it is reported with
        // the failing reason and left in place.
        ReadOnlyFolder readOnly(UserDataFolder());
        // The test cannot run for a user whose writes succeed even into a read-only folder.
        if (readOnly.Writable()) GTEST_SKIP() << "this user can write into any folder";
        // The expected reason depends on how the folder was made read-only: EPERM for an immutable
        // folder, EACCES otherwise.
        reason = std::strerror(readOnly.immutable() ? EPERM : EACCES);
        ASSERT_EQ(lib.LoadLib(), 1);
    }
    ExpectSameEntries(lib, shipped, "with the damaged copy in place");
    EXPECT_EQ(FileBytes(UserCopy()), cut);
    {
        // The message waits on the user: another run's save must not wait on it.
        static bool lockFree = false;
        // Replaces the box handler for this call. When the message shows, the handler tries a
        // non-blocking exclusive lock on the lock file, so lockFree records that no lock was held
        // while the message waited.
        const MessageBoxFn recorder = SetMessageBoxHandler([](const std::string& text, UINT) {
            const int fd = ::open((UserCopy() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
            lockFree = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0) ::close(fd);
            MessageBoxRecorder::texts().push_back(text);
            return IDOK;
        });
        // The addition sets the damaged copy aside, then puts New before the program folder's
        // entries and saves.
        ASSERT_EQ(lib.AddStyleToFile("New"), 1);
        SetMessageBoxHandler(recorder);
        EXPECT_TRUE(lockFree);
    }
    EXPECT_EQ(FileBytes(UserCopy() + ".damaged"), cut);
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"New", "Chrome", "Neon"}));
    KxStyleLib file;
    ASSERT_EQ(file.LoadLib(UserCopy()), 1);
    EXPECT_EQ(Names(file), Names(lib));
    // There are two messages: the read-only load's failed set-aside, then the addition's
    // successful one.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 damaged + "\nThe file could not be set aside: " + reason,
                                 damaged + "\nThe file was set aside as " + UserCopy() + ".damaged",
                             }));
}

// Two runs on one HOME, in turn and at once: every addition and removal
// starts from the file as it is, so neither run undoes the other's, and a
// run's list then shows what the file holds.
TEST_F(KxStyleLibTest, TwoRunsKeepEachOthersChanges) {
    KxStyleLib shipped;
    FillLibrary(shipped);
    ASSERT_EQ(shipped.SaveLib(ProgramCopy()), 1);
    SelectAShape(doc);
    constexpr int kBurst = 8;
    const auto burst = [](KxStyleLib& lib, const std::string& prefix) {
        for (int i = 0; i < kBurst; ++i)
            if (lib.AddStyleToFile(prefix + std::to_string(i)) != 1) return false;
        return true;
    };
    KxStyleLib mine, theirs;
    // The other run's steps are taken in turn: load, add RaceB, remove RaceA by its index in that
    // run's list, then a burst of eight additions.
    OtherRun other({
        [&] { return theirs.LoadLib() == 1; },
        [&] { return theirs.AddStyleToFile("RaceB") == 1; },
        [&] { return theirs.RemoveStyleFromFile(IndexOf(theirs, "RaceA")) == 1; },
        [&] { return burst(theirs, "B"); },
    });
    ASSERT_TRUE(other.started());
    ASSERT_EQ(mine.LoadLib(), 1);
    ASSERT_TRUE(other.Run());
    // The file gets RaceA in front of Chrome and Neon; the other run's RaceB then goes in front of
    // RaceA.
    ASSERT_EQ(mine.AddStyleToFile("RaceA"), 1);
    ASSERT_TRUE(other.Run());
    // The removal starts from the file, which by now holds RaceB too, and the list afterwards
    // shows what the file holds.
    ASSERT_EQ(mine.RemoveStyleFromFile(IndexOf(mine, "Chrome")), 1);
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"RaceB", "RaceA", "Neon"}));
    ASSERT_TRUE(other.Run()); // RaceA, from a list that still shows Chrome
    // The other run removed RaceA, so this addition starts from RaceB and Neon.
    ASSERT_EQ(mine.AddStyleToFile("RaceA2"), 1);
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"RaceA2", "RaceB", "Neon"}));

    // From here the two bursts run at the same time.
    ASSERT_TRUE(other.Start());
    EXPECT_TRUE(burst(mine, "A"));
    EXPECT_TRUE(other.Wait());
    KxStyleLib file;
    ASSERT_EQ(file.LoadLib(UserCopy()), 1);
    std::vector<std::string> names = Names(file);
    // None of the sixteen burst additions is lost: they come first, in some interleaving, above
    // the three earlier entries.
    ASSERT_EQ(names.size(), 3u + 2 * kBurst);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"RaceA2", "RaceB", "Neon"}));
    std::vector<std::string> want;
    for (const char* run : {"A", "B"})
        for (int i = 0; i < kBurst; ++i)
            want.push_back(run + std::to_string(i));
    names.resize(2 * kBurst);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, want);
    EXPECT_TRUE(boxes.texts().empty());
}

// WriteLib stores only the bitmaps an entry uses: photo, used under a group entry, and not unused.
// When reading, the group entry makes ReadLib refuse and keep back's own entries, but the bitmap
// section is still read.
TEST_F(KxStyleLibTest, BitmapsTheEntriesUseTravelWithTheLibrary) {
    SImage img;
    img.Create(4, 4, 0xFF112233);
    CacheImage("photo", img);
    CacheImage("unused", img);
    KxStyleLib lib;
    AddEntry(lib, "a");
    auto* g = static_cast<KxGroup*>(KxGroup::CreateObj(&lib, KXT_GROUP, 1));
    static_cast<KxBitmap*>(KxGroup::CreateObj(g, KXT_BITMAP, 1))->bmid = "photo";
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes);
        ASSERT_EQ(lib.WriteLib(ar), 1);
        ar.Close();
    }
    // The bitmaps are freed here, so finding photo afterwards proves the read brought it back.
    StBase::bitman.FreeBitmaps({}, {});
    KxStyleLib back;
    AddEntry(back, "kept");
    CArchive ar(bytes.data(), bytes.size());
    // Not every entry is a shape: refused, but the bitmap section was read.
    EXPECT_EQ(back.ReadLib(ar), 0);
    EXPECT_EQ(Names(back), std::vector<std::string>{"kept"});
    EXPECT_NE(StBase::bitman.Find("photo"), nullptr);
    EXPECT_EQ(StBase::bitman.Find("unused"), nullptr);
}

// The record helper builds the inner library records in order: magic, version, bitmap section,
// then the entries. Each damaged case is wrapped in a good envelope, so the envelope reads but the
// records fail. LoadLib then returns 0, reports the records as damaged and keeps the entries it
// had.
TEST_F(KxStyleLibTest, ADamagedLibraryLeavesTheEntriesAsTheyWere) {
    KxStyleLib good;
    FillLibrary(good);
    auto record = [&](uint32_t magic, uint32_t version, bool entries) {
        std::vector<uint8_t> out;
        CArchive ar(out);
        ar << magic << version;
        StBase::bitman.Write(ar, {});
        if (entries) good.KxGroup::Write(ar);
        ar.Close();
        return out;
    };
    std::vector<uint8_t> whole = record(KxStyleLib::kMagic, 1, true);
    struct Case {
        const char* name;
        std::vector<uint8_t> contents;
    } cases[] = {
        {"inner magic", record(KxStyleLib::kMagic + 1, 1, true)},
        {"version 2", record(KxStyleLib::kMagic, 2, true)},
        {"no entries", record(KxStyleLib::kMagic, 1, false)},
        {"cut in an entry", std::vector<uint8_t>(whole.begin(), whole.end() - 9)},
    };
    const std::string path = ProgramCopy();
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteEnvelope(path, DataFileKind::StyleLib, c.contents)) << c.name;
        KxStyleLib lib;
        FillLibrary(lib);
        boxes.texts().clear();
        EXPECT_EQ(lib.LoadLib(path), 0) << c.name;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + path +
                                                          "\nThe file's records are damaged"})
            << c.name;
        ExpectSameEntries(lib, good, c.name);
    }

    // Envelope faults: a missing file, the wrong kind, a cut file.
    ASSERT_TRUE(WriteEnvelope(path, DataFileKind::StyleLib, whole));
    const auto file = FileBytes(path);
    // A good envelope, but of another kind.
    ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/other.dat", DataFileKind::Template, whole));
    {
        // The first half of a good file.
        std::ofstream cut(folder.path() + "/data/cut.dat", std::ios::binary);
        cut.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size() / 2));
    }
    const struct {
        const char* name;
        std::string reason;
    } faults[] = {
        {"missing.dat", std::strerror(ENOENT)},
        {"other.dat", "The file is of another kind, or its header is damaged"},
        {"cut.dat", "The file's compressed data is damaged"},
    };
    for (const auto& [name, reason] : faults) {
        KxStyleLib lib;
        FillLibrary(lib);
        boxes.texts().clear();
        const std::string p = folder.path() + "/data/" + name;
        EXPECT_EQ(lib.LoadLib(p), 0) << name;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + p + "\n" + reason})
            << name;
        ExpectSameEntries(lib, good, name);
    }
    KxStyleLib lib;
    // The whole file, by contrast, loads and gives the good entries.
    EXPECT_EQ(lib.LoadLib(path), 1);
    ExpectSameEntries(lib, good, "whole");
}

// A change that cannot be stored leaves the library as it was: here no
// lock can be made where a file stands in the data folder's place.
TEST_F(KxStyleLibTest, AFailedSaveLeavesTheLibraryAsItWas) {
    KxStyleLib lib;
    FillLibrary(lib);
    fs::create_directories(fs::path(UserDataFolder()).parent_path());
    // A regular file standing where the user data folder should be makes creating the lock fail
    // with ENOTDIR.
    std::ofstream(UserDataFolder()) << "x";
    EXPECT_EQ(lib.RemoveStyleFromFile(0), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be saved: " + UserCopy() +
                                                      "\nIts lock could not be made: " + UserCopy() +
                                                      ".lock\n" + std::strerror(ENOTDIR)});
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"Chrome", "Neon"}));
}

// With no readable user's copy, a change starts from the program folder's
// library; when that cannot be read whole the change is refused with the
// reason, and no user's copy is made that would hide the built-ins for good.
TEST_F(KxStyleLibTest, NoUsersCopyIsMadeWithoutTheProgramFoldersLibrary) {
    KxStyleLib shipped;
    FillLibrary(shipped);
    ASSERT_EQ(shipped.SaveLib(ProgramCopy()), 1);
    const auto whole = FileBytes(ProgramCopy());
    // Rewrites the program folder's copy with the first size bytes of the good file.
    const auto cutTo = [&](size_t size) {
        std::ofstream out(ProgramCopy(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
    };
    SelectAShape(doc);
    const struct {
        const char* name;
        std::function<void()> damage;
        std::string reason;
    } faults[] = {
        {"cut to a half", [&] { cutTo(whole.size() / 2); }, "The file's compressed data is damaged"},
        {"cut to a third", [&] { cutTo(whole.size() / 3); }, "The file's compressed data is damaged"},
        {"cut in the header", [&] { cutTo(6); }, "The file is empty or too short"},
        {"missing", [&] { fs::remove(ProgramCopy()); }, std::strerror(ENOENT)},
    };
    const std::string refused = "File could not be saved: " + UserCopy() + "\nFile could not be opened: ";
    for (const auto& f : faults)
        for (const bool damagedCopy : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (damagedCopy ? ", with a damaged user's copy" : ""));
            fs::remove_all(UserDataFolder());
            std::vector<std::string> told;
            if (damagedCopy) {
                KxStyleLib mine;
                AddEntry(mine, "Mine");
                ASSERT_EQ(mine.SaveLib(DataFileForWriting(KxStyleLib::kFileName)), 1);
                fs::resize_file(UserCopy(), fs::file_size(UserCopy()) / 2);
                told.push_back("File could not be opened: " + UserCopy() +
                               "\nThe file's compressed data is damaged\nThe file was set aside as " + UserCopy() +
                               ".damaged");
            }
            f.damage();
            told.push_back(refused + ProgramCopy() + "\n" + f.reason);
            KxStyleLib lib;
            AddEntry(lib, "Shown");
            boxes.texts().clear();
            EXPECT_EQ(lib.AddStyleToFile("New"), 0);
            EXPECT_EQ(boxes.texts(), told);
            EXPECT_FALSE(fs::exists(UserCopy()));
            EXPECT_EQ(Names(lib), std::vector<std::string>{"Shown"});
            boxes.texts().clear();
            EXPECT_EQ(lib.RemoveStyleFromFile(0), 0);
            // The removal shows only the refusal, because the addition already set the damaged
            // copy aside.
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{told.back()});
            EXPECT_FALSE(fs::exists(UserCopy()));
            EXPECT_EQ(Names(lib), std::vector<std::string>{"Shown"});
            // The program folder's library mended, it is the user's again.
            cutTo(whole.size());
            KxStyleLib again;
            ASSERT_EQ(again.LoadLib(), 1);
            ExpectSameEntries(again, shipped, "mended");
            ASSERT_EQ(again.AddStyleToFile("New"), 1);
            EXPECT_EQ(Names(again), (std::vector<std::string>{"New", "Chrome", "Neon"}));
        }
    EXPECT_TRUE(reports.reports().empty());
}

// DrawItem draws a sample 30 pixels wide centred on the given point, and leaves the object
// selected.
TEST_F(KxStyleLibTest, DrawItemRendersTheObjectThirtyPixelsWide) {
    KxStyleLib lib;
    AddEntry(lib, "look", {0, 240, 120});
    std::unique_ptr<KxShape> v(lib.MakeVariant(0, 2, 0, 5, 4));
    ASSERT_NE(v, nullptr);
    v->selected = 0;
    SImage img;
    img.Create(100, 60, 0xFF000000);
    EXPECT_EQ(KxStyleLib::DrawItem(img, CPoint(50, 30), v.get()), 1);
    EXPECT_EQ(v->selected, 1u);
    int left = 100, right = -1;
    for (int x = 0; x < 100; ++x)
        if (PixelAt(img, x, 30) != 0xFF000000) left = std::min(left, x), right = std::max(right, x);
    EXPECT_EQ(PixelAt(img, 50, 30), kRed);
    EXPECT_NEAR(right - left + 1, 30, 1);
    EXPECT_NEAR((left + right) / 2.0, 50, 1);
    EXPECT_TRUE(reports.reports().empty());
}

} // namespace

namespace {

// The drop shadow of a sample stays in proportion to the 30-pixel sample: a
// shadow 10 pixels to the right of a 100-pixel shape lies 3 pixels beyond the
// sample, not 300.
TEST_F(KxStyleLibTest, DrawItemShrinksPixelSizedEffectsWithTheSample) {
    KxStyleLib lib;
    KxShape* entry = AddEntry(lib, "shadowed", {0, 240, 120});
    // The entry is selected so that the SetProp keys take effect.
    entry->selected = 1;
    for (const auto& [key, value] : {std::pair<const char*, PropValue>{"styles.outshad.enable", 1},
                                     {"styles.outshad.opacity", 100},
                                     {"styles.outshad.size", 0},
                                     {"styles.outshad.distance", 10},
                                     {"styles.outshad.angle", 0}})
        entry->SetProp(key, value);
    // The entry is unselected again once its shadow is set.
    entry->selected = 0;
    // Column 2 of 5 in a single row leaves the colours unshifted.
    std::unique_ptr<KxShape> v(lib.MakeVariant(0, 2, 0, 5, 1));
    ASSERT_NE(v, nullptr);
    SImage img;
    img.Create(200, 60, 0xFFFFFFFF);
    EXPECT_EQ(KxStyleLib::DrawItem(img, CPoint(50, 30), v.get()), 1);
    int left = 200, right = -1;
    for (int x = 0; x < 200; ++x)
        if (PixelAt(img, x, 30) != 0xFFFFFFFF) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR(left, 35, 1);
    // The sample spans 35..64, and the shadow adds 3 pixels on the right, so the last changed
    // pixel is near 67.
    EXPECT_NEAR(right, 64 + 3, 1);
    EXPECT_TRUE(reports.reports().empty());
}

} // namespace
