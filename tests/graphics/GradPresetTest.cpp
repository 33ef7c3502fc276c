/*
 * Checks the gradient presets file: SaveGradPresets and LoadGradPresets write and read a list
 * through the GradientPresets envelope, GradPresetsReadPath picks the user's copy once one exists
 * and otherwise the program folder's data/gset.dat, and AddGradPreset and RemoveGradPreset rewrite
 * the user's copy starting from what the file holds. Each test runs in a temporary program folder
 * and records message boxes, and the user data folder is removed after each test so no test sees
 * another's copy. Failure cases check that the list is left as it was and that the box names the
 * path and the reason.
 */
#include "graphics/GradPreset.h"

#include "platform/core/CArchive.h"
#include "platform/core/DataFolders.h"
#include "support/MessageBoxRecorder.h"
#include "support/OtherRun.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GradPresetTest : public testing::Test {
  protected:
    // Runs after every test; the error_code form ignores a folder that was never made.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(UserDataFolder(), ec);
    }

    TempProgramFolder folder;
    MessageBoxRecorder boxes;
};

// Each stop at pos gets a second value of 1 − pos and a colour whose first component is pos × 200,
// so presets with different positions have different gradients.
std::unique_ptr<GradPreset> Preset(const std::string& name, int32_t smooth, std::vector<float> positions) {
    auto p = std::make_unique<GradPreset>();
    p->name = name;
    p->gd.smooth = smooth;
    for (float pos : positions)
        AddGradientStop(p->gd, pos, 1 - pos, HlsColor{pos * 200, 240, 120});
    return p;
}

// Three presets, the last with an empty name and no stops, to cover the empty cases.
GradPresetList Sample() {
    GradPresetList list;
    list.push_back(Preset("Sunset", 1, {0, 0.4f, 1}));
    list.push_back(Preset("Steel", 0, {0, 1}));
    list.push_back(Preset("", 1, {}));
    return list;
}

void ExpectSame(const GradPresetList& got, const GradPresetList& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->name, want[i]->name) << what;
        // Differs returns 0 for equal gradients.
        EXPECT_EQ(GradDef::Differs(got[i]->gd, want[i]->gd), 0) << what << " preset " << i;
    }
}

TEST_F(GradPresetTest, PresetsRoundTripThroughTheUsersCopy) {
    const GradPresetList shipped = Sample();
    // No user's copy exists yet, so the read path is the program folder's file.
    ASSERT_EQ(SaveGradPresets(folder.path() + "/data/gset.dat", shipped), 1);
    EXPECT_EQ(GradPresetsReadPath(folder.path()), folder.path() + "/data/gset.dat");
    GradPresetList list;
    ASSERT_EQ(LoadGradPresets(GradPresetsReadPath(folder.path()), list), 1);
    ExpectSame(list, shipped, "shipped");

    // The last preset deleted: a file with count 0, read from the user's copy.
    list.clear();
    const std::string mine = GradPresetsWritePath();
    // An empty list still writes a file; loading it must empty a non-empty list, so a count of 0
    // is told apart from a missing file, which leaves the list alone.
    ASSERT_EQ(SaveGradPresets(mine, list), 1);
    EXPECT_EQ(mine, UserDataFolder() + "/gset.dat");
    EXPECT_EQ(GradPresetsReadPath(folder.path()), mine);
    GradPresetList back = Sample();
    ASSERT_EQ(LoadGradPresets(GradPresetsReadPath(folder.path()), back), 1);
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(GradPresetTest, ADamagedFileLeavesTheListAsItWas) {
    const GradPresetList sample = Sample();
    std::vector<uint8_t> whole;
    {
        CArchive ar(whole);
        // The bare records without the envelope, so single bytes can be overwritten at known
        // offsets.
        WriteGradPresets(ar, sample);
        ar.Close();
    }
    // Copies whole and overwrites bytes from offset at onward.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = whole;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        return out;
    };
    const float nan = std::nanf("");
    std::vector<uint8_t> nanBytes(4);
    std::memcpy(nanBytes.data(), &nan, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> contents;
    } cases[] = {
        {"inner magic", with(0, {0x98})},
        {"version 2", with(4, {2})},
        {"count beyond the bytes", with(8, {0xFF, 0xFF, 0xFF, 0x0F})},
        {"count above the presets", with(8, {4})},
        {"stop position not a number", with(12 + 16, nanBytes)},
        {"cut in a name", std::vector<uint8_t>(whole.begin(), whole.end() - 7)},
    };
    const std::string path = folder.path() + "/data/gset.dat";
    for (const Case& c : cases) {
        // WriteEnvelope wraps the damaged records in a valid envelope, so only the records are at
        // fault.
        ASSERT_TRUE(WriteEnvelope(path, DataFileKind::GradientPresets, c.contents)) << c.name;
        GradPresetList list = Sample();
        const GradPreset* first = list[0].get();
        boxes.texts().clear();
        EXPECT_EQ(LoadGradPresets(path, list), 0) << c.name;
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"File could not be opened: " + path + "\nThe file's records are damaged"})
            << c.name;
        ExpectSame(list, sample, c.name);
        // The first preset is the same object as before: a failed load does not rebuild the list.
        EXPECT_EQ(list[0].get(), first) << c.name;
    }
    const std::string other = folder.path() + "/data/other.dat";
    ASSERT_TRUE(WriteEnvelope(other, DataFileKind::StyleLib, whole));
    const std::string missing = folder.path() + "/data/missing.dat";
    // A missing file gives the system's reason and a file of another kind the envelope's; both
    // leave the list as it was.
    for (const std::string& p : {missing, other}) {
        GradPresetList list = Sample();
        boxes.texts().clear();
        EXPECT_EQ(LoadGradPresets(p, list), 0);
        const std::string reason = "\n" + std::string(p == missing ? std::strerror(ENOENT)
                                                                    : "The file is of another kind, or its header is damaged");
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + p + reason});
        ExpectSame(list, sample, p);
    }
}

TEST_F(GradPresetTest, AFailedSaveSaysSoAndWhy) {
    const std::string path = folder.path() + "/no/such/folder/gset.dat";
    // The missing folders make the open fail with ENOENT, and nothing is created.
    EXPECT_EQ(SaveGradPresets(path, Sample()), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Gradient presets file could not be saved: " + path +
                                                      "\n" + std::strerror(ENOENT)});
    EXPECT_FALSE(fs::exists(path));
}

std::vector<std::string> NamesOf(const GradPresetList& list) {
    std::vector<std::string> names;
    for (const auto& p : list)
        names.push_back(p->name);
    return names;
}

// Presets of one name are told apart by their gradient: deleting one
// leaves the other.
TEST_F(GradPresetTest, RemovingOneOfTwoPresetsOfOneNameKeepsTheOther) {
    const std::string& prog = folder.path();
    // Each round removes a different twin; the user's copy is deleted first so the list loads from
    // the program folder.
    for (size_t gone : {0u, 1u}) {
        GradPresetList twins;
        twins.push_back(Preset("Twin", 1, {0, 1}));
        twins.push_back(Preset("Twin", 0, {0, 0.5f, 1}));
        ASSERT_EQ(SaveGradPresets(prog + "/data/gset.dat", twins), 1);
        std::error_code ec;
        fs::remove_all(UserDataFolder(), ec);
        GradPresetList list;
        ASSERT_EQ(LoadGradPresets(GradPresetsReadPath(prog), list), 1);
        // The preset passed comes from twins, not from list, so it is matched by contents, not by
        // address.
        ASSERT_EQ(RemoveGradPreset(prog, *twins[gone], list), 1);
        GradPresetList kept;
        kept.push_back(std::make_unique<GradPreset>(*twins[1 - gone]));
        ExpectSame(list, kept, "removed preset " + std::to_string(gone));
        GradPresetList file;
        // The user's copy now holds only the kept twin.
        ASSERT_EQ(LoadGradPresets(GradPresetsWritePath(), file), 1);
        ExpectSame(file, kept, "file after removing preset " + std::to_string(gone));
    }
    EXPECT_TRUE(boxes.texts().empty());
}

// An addition or a removal that cannot be stored is told and leaves the list
// as the file holds it, whatever stopped it: no data home, a folder where the
// lock should be, a read-only folder where the new file cannot be made.
TEST_F(GradPresetTest, AChangeThatCannotBeStoredLeavesTheListAsTheFileHoldsIt) {
    const std::string& prog = folder.path();
    ASSERT_EQ(SaveGradPresets(prog + "/data/gset.dat", Sample()), 1);
    const std::string copy = UserDataFolder() + "/gset.dat";
    const std::string fail = "Gradient presets file could not be saved: ";
    enum Fault { kNoHome, kLockFolder, kReadOnly };
    const struct Case {
        const char* what;
        Fault fault;
    } cases[] = {
        {"no data home", kNoHome}, {"a folder named as the lock", kLockFolder}, {"read-only", kReadOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(UserDataFolder(), ec);
        fs::create_directories(UserDataFolder());
        GradPresetList mine = Sample();
        mine.push_back(Preset("Mine", 0, {0, 1}));
        ASSERT_EQ(SaveGradPresets(copy, mine), 1);
        std::optional<ScopedEnv> data, home;
        std::optional<ReadOnlyFolder> readOnly;
        std::string told;
        if (c.fault == kNoHome) {
            // With both variables unset there is no place for the user's copy, so the box names
            // only the file name.
            data.emplace("XDG_DATA_HOME", nullptr);
            home.emplace("HOME", nullptr);
            told = fail + "gset.dat\nThere is no home folder to keep user files in: "
                          "neither HOME nor XDG_DATA_HOME names one";
        } else if (c.fault == kLockFolder) {
            // A directory at the lock's path makes the lock fail with EISDIR.
            fs::create_directory(copy + ".lock");
            told = fail + copy + "\nIts lock could not be made: " + copy + ".lock\n" + std::strerror(EISDIR);
        } else {
            // The lock file is made beforehand, so the failure comes from the read-only folder and
            // the box has no lock line.
            std::ofstream(copy + ".lock").flush();
            readOnly.emplace(UserDataFolder());
            if (readOnly->Writable()) GTEST_SKIP() << "this user can write into any folder";
            told = fail + copy + "\n" + std::strerror(readOnly->immutable() ? EPERM : EACCES);
        }
        // What the list shows: the file's, or, without a home, what it held.
        GradPresetList list;
        ASSERT_EQ(LoadGradPresets(GradPresetsReadPath(prog), list), 1);
        const std::vector<std::string> names = NamesOf(list);
        boxes.texts().clear();
        // The addition and the removal each fail with the same box and leave the names as loaded.
        EXPECT_EQ(AddGradPreset(prog, *Preset("New", 0, {0, 1}), list), 0);
        EXPECT_EQ(NamesOf(list), names);
        EXPECT_EQ(RemoveGradPreset(prog, *list[0], list), 0);
        EXPECT_EQ(NamesOf(list), names);
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{told, told}));
    }
}

// Without a readable user's copy a change starts from the program folder's
// presets: when those cannot be read whole it is refused with the reason,
// and no user's copy is made without them.
TEST_F(GradPresetTest, NoUsersCopyIsMadeWithoutTheProgramFoldersPresets) {
    const std::string& prog = folder.path();
    const std::string shipped = prog + "/data/gset.dat", copy = UserDataFolder() + "/gset.dat";
    ASSERT_EQ(SaveGradPresets(shipped, Sample()), 1);
    // The intact file's bytes, for cutting shorter and for mending later.
    const std::vector<uint8_t> whole = [&] {
        std::ifstream in(shipped, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    // Rewrites the program folder's file with its first size bytes.
    const auto cutTo = [&](size_t size) {
        std::ofstream out(shipped, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(size));
    };
    const struct {
        const char* name;
        size_t size;
        std::string reason;
    } cuts[] = {
        {"cut to a half", whole.size() / 2, "The file's compressed data is damaged"},
        {"cut to a third", whole.size() / 3, "The file's compressed data is damaged"},
        {"one byte short", whole.size() - 1, "The file's compressed data is damaged"},
        {"empty", 0, "The file is empty"},
    };
    for (const auto& c : cuts)
        for (const bool damagedCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (damagedCopy ? ", with a damaged user's copy" : ""));
            std::error_code ec;
            fs::remove_all(UserDataFolder(), ec);
            std::vector<std::string> told;
            // A user's copy cut to half its size cannot be read; the add reports it and sets it
            // aside as .damaged before turning to the program folder's file.
            if (damagedCopy) {
                GradPresetList mine;
                mine.push_back(Preset("Mine", 0, {0, 1}));
                ASSERT_EQ(SaveGradPresets(GradPresetsWritePath(), mine), 1);
                fs::resize_file(copy, fs::file_size(copy) / 2);
                told.push_back("File could not be opened: " + copy +
                               "\nThe file's compressed data is damaged\nThe file was set aside as " + copy +
                               ".damaged");
            }
            cutTo(c.size);
            // The save failure carries the program folder file's open failure and its reason.
            told.push_back("Gradient presets file could not be saved: " + copy +
                           "\nFile could not be opened: " + shipped + "\n" + c.reason);
            GradPresetList list;
            list.push_back(Preset("Shown", 1, {0, 1}));
            boxes.texts().clear();
            EXPECT_EQ(AddGradPreset(prog, *Preset("New", 0, {0, 1}), list), 0);
            EXPECT_EQ(boxes.texts(), told);
            EXPECT_EQ(NamesOf(list), std::vector<std::string>{"Shown"});
            boxes.texts().clear();
            EXPECT_EQ(RemoveGradPreset(prog, *list[0], list), 0);
            // The add has already set the damaged copy aside, so the removal reports only the
            // program folder's file.
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{told.back()});
            EXPECT_EQ(NamesOf(list), std::vector<std::string>{"Shown"});
            // No user's copy is written from an incomplete base.
            EXPECT_FALSE(fs::exists(copy));
            // The program folder's file mended, its presets are the user's again.
            cutTo(whole.size());
            boxes.texts().clear();
            ASSERT_EQ(AddGradPreset(prog, *Preset("New", 0, {0, 1}), list), 1);
            // The list is replaced by the file's presets plus the new one, so Shown is gone.
            EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Sunset", "Steel", "", "New"}));
            EXPECT_TRUE(boxes.texts().empty());
        }
}

// Two runs on one HOME, in turn and at once: every addition and removal
// starts from the file as it is, so neither run undoes the other's, and a
// run's list then shows what the file holds.
TEST_F(GradPresetTest, TwoRunsKeepEachOthersChanges) {
    ASSERT_EQ(SaveGradPresets(folder.path() + "/data/gset.dat", Sample()), 1);
    const std::string& prog = folder.path();
    constexpr int kBurst = 8;
    // Adds kBurst presets named prefix0 to prefix7 and stops at the first failure.
    const auto burst = [&](GradPresetList& list, const std::string& prefix) {
        for (int i = 0; i < kBurst; ++i)
            if (AddGradPreset(prog, *Preset(prefix + std::to_string(i), 0, {0, 1}), list) != 1) return false;
        return true;
    };
    GradPresetList mine, theirs;
    // The other run's steps in order: the first two are taken by the Run calls below, the burst by
    // Start and Wait alongside this run's own burst.
    OtherRun other({
        [&] { return AddGradPreset(prog, *Preset("RaceB", 0, {0, 1}), theirs) == 1; },
        [&] { return RemoveGradPreset(prog, *theirs[0], theirs) == 1; },
        [&] { return burst(theirs, "B"); },
    });
    ASSERT_TRUE(other.started());
    // mine now shows the three shipped presets and RaceA.
    ASSERT_EQ(AddGradPreset(prog, *Preset("RaceA", 1, {0, 1}), mine), 1);
    ASSERT_TRUE(other.Run());
    // mine does not show RaceB yet, so mine[1] is Steel; after the removal mine shows the file,
    // which also holds the other run's RaceB.
    ASSERT_EQ(RemoveGradPreset(prog, *mine[1], mine), 1);
    EXPECT_EQ(NamesOf(mine), (std::vector<std::string>{"Sunset", "", "RaceA", "RaceB"}));
    ASSERT_TRUE(other.Run()); // Sunset, from a list that still shows Steel
    ASSERT_EQ(AddGradPreset(prog, *Preset("RaceA2", 1, {0, 1}), mine), 1);
    // The other run's removal of Sunset survives this addition.
    EXPECT_EQ(NamesOf(mine), (std::vector<std::string>{"", "RaceA", "RaceB", "RaceA2"}));

    ASSERT_TRUE(other.Start());
    // Both bursts run at once; none may fail or be lost.
    EXPECT_TRUE(burst(mine, "A"));
    EXPECT_TRUE(other.Wait());
    GradPresetList file;
    ASSERT_EQ(LoadGradPresets(GradPresetsWritePath(), file), 1);
    std::vector<std::string> names = NamesOf(file);
    ASSERT_EQ(names.size(), 4u + 2 * kBurst);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"", "RaceA", "RaceB", "RaceA2"}));
    std::vector<std::string> want;
    for (const char* run : {"A", "B"})
        for (int i = 0; i < kBurst; ++i)
            want.push_back(run + std::to_string(i));
    names.erase(names.begin(), names.begin() + 4);
    // The two bursts interleave in any order, so the 16 names are compared sorted.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, want);
    EXPECT_TRUE(boxes.texts().empty());
}

} // namespace
