#include "platform/core/Profile.h"

#include "support/FileSizeLimit.h"
#include "support/FileReplacements.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScopedEnv.h"
#include "support/SpecialFiles.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Profile, AbsentEntriesGiveTheDefault) {
    EXPECT_EQ(GetProfileInt("Absent", "n", 95), 95);
    EXPECT_EQ(GetProfileString("Absent", "s", "unref_prog"), "unref_prog");
    EXPECT_EQ(GetProfileString("Absent", "s"), "");
}

TEST(Profile, WrittenEntriesReadBackAndReachTheFile) {
    ASSERT_TRUE(WriteProfileInt("wFonts", "num", 18));
    ASSERT_TRUE(WriteProfileInt("wFont3", "cs2", -1));
    ASSERT_TRUE(WriteProfileString("wFont3", "font", "Caf\xE9 Sans")); // 8-bit ANSI text
    EXPECT_EQ(GetProfileInt("wFonts", "num", 0), 18);
    EXPECT_EQ(GetProfileInt("wFont3", "cs2", 0), -1);
    EXPECT_EQ(GetProfileString("wFont3", "font"), "Caf\xE9 Sans");

    // Another reader of the same store sees the entries at once, under the
    // organisation and application names, in the test's own config folder.
    QSettings other(QStringLiteral("MaltroveVumo"), QStringLiteral("Vumo Zore Vovazuve"));
    EXPECT_EQ(other.value(QStringLiteral("wFonts/num")).toInt(), 18);
    EXPECT_EQ(other.value(QStringLiteral("wFont3/font")).toString(), QStringLiteral("Caf\u00E9 Sans"));
    EXPECT_TRUE(other.fileName().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))))
        << other.fileName().toStdString();
}

TEST(Profile, TextInAnIntegerEntryReadsAsTheDefault) {
    ASSERT_TRUE(WriteProfileString("Jpeg", "def_qual", "high"));
    EXPECT_EQ(GetProfileInt("Jpeg", "def_qual", 95), 95);
    ASSERT_TRUE(WriteProfileInt("Jpeg", "def_qual", 80));
    EXPECT_EQ(GetProfileInt("Jpeg", "def_qual", 95), 80);
}

// On a full disk a write says so with the reason, and the profile, in memory
// and in its file, stays as it was: the refused change never reaches the file
// with a later write.
TEST(Profile, AWriteThatCannotReachTheFileFailsWithTheReasonAndChangesNothing) {
    ClearProfile();
    ASSERT_TRUE(WriteProfileInt("wFonts", "num", 3));
    const std::string path = ProfilePath();
    {
        FileSizeLimit full(std::filesystem::file_size(path));
        ASSERT_TRUE(full.ok());
        errno = 0;
        EXPECT_FALSE(WriteProfileString("wFont3", "font", "DejaVu Sans"));
        EXPECT_EQ(errno, EFBIG);
        errno = 0;
        EXPECT_FALSE(WriteProfileInt("wFonts", "num", 4000000));
        EXPECT_EQ(errno, EFBIG);
        EXPECT_EQ(GetProfileString("wFont3", "font", "none"), "none");
        EXPECT_EQ(GetProfileInt("wFonts", "num", 0), 3);
    }
    EXPECT_TRUE(WriteProfileInt("Tmp", "cols", 3));
    const std::string text = FileBytes(path);
    EXPECT_NE(text.find("num=3"), std::string::npos) << text;
    EXPECT_NE(text.find("cols=3"), std::string::npos) << text;
    EXPECT_EQ(text.find("wFont3"), std::string::npos) << text;
}

TEST(Profile, SectionNumbersAreThoseOfTheSectionsPresent) {
    ClearProfile();
    for (const char* section : {"wFont12", "wFont0", "wFont3", "wFont01", "wFont-2", "wFont+4", "wFont",
                                "wFont99999999999", "wFontx", "wFonts", "Tmp"})
        ASSERT_TRUE(WriteProfileInt(section, "style", 0)) << section;
    EXPECT_EQ(ProfileSectionNumbers("wFont"), (std::vector<int>{0, 3, 12}));
    EXPECT_TRUE(ProfileSectionNumbers("Absent").empty());
}

// A write that would make the file larger than the disk allows is refused
// with the reason, and the old file stays as it was, byte for byte, whatever
// part of the new one would have fitted.
TEST(Profile, AWriteCutByAFullDiskKeepsTheOldFileByteForByte) {
    ClearProfile();
    const char* face = "DejaVu Sans Condensed Bold Oblique, Extended Latin, Greek and Cyrillic";
    for (int n = 0; n < 60; ++n) {
        const std::string section = "wFont" + std::to_string(n);
        ASSERT_TRUE(WriteProfileString(section.c_str(), "font", face));
    }
    const std::string path = ProfilePath();
    const std::string before = FileBytes(path);
    ASSERT_GT(before.size(), 4096u);
    {
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.ok());
        errno = 0;
        EXPECT_FALSE(WriteProfileString("wFont60", "font", "Karla"));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(GetProfileString("wFont59", "font"), face);
    EXPECT_EQ(GetProfileString("wFont60", "font", "none"), "none");
}

// The profile lies in the config home the environment names, whatever its
// bytes, and none is required: without one, reads give the defaults and
// writes fail with the reason.
TEST(Profile, TheFolderIsTheEnvironmentsBytes) {
    const std::string root = std::getenv("HOME");
    const std::string conf = "/MaltroveVumo/Vumo Zore Vovazuve.conf";
    struct Case {
        std::string config; // XDG_CONFIG_HOME, empty: unset
        std::string home;   // empty: unset
        std::string file;   // empty: none
    } cases[] = {
        {root + "/conf\xe9\xff", root + "/h1", root + "/conf\xe9\xff" + conf},
        {"", root + "/Jos\xe9", root + "/Jos\xe9/.config" + conf},
        {"relative\xff", root + "/\x81\xee\xf0/", root + "/\x81\xee\xf0/.config" + conf},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.config.empty() ? nullptr : c.config.c_str());
        ScopedEnv home("HOME", c.home.empty() ? nullptr : c.home.c_str());
        EXPECT_EQ(ProfilePath(), c.file);
        errno = 0;
        EXPECT_EQ(WriteProfileString("wFont0", "font", "Caf\xE9"), !c.file.empty()) << c.file;
        EXPECT_EQ(GetProfileString("wFont0", "font", "none"), c.file.empty() ? "none" : "Caf\xE9") << c.file;
        if (c.file.empty()) {
            EXPECT_EQ(errno, ENOENT);
            continue;
        }
        EXPECT_NE(FileBytes(c.file).find("font=Caf\xC3\xA9"), std::string::npos) << c.file;
    }
}

// A profile that cannot be read is not replaced by a write.
TEST(Profile, AProfileThatCannotBeReadIsNotOverwritten) {
    // A folder no rename can replace, and a named pipe one could.
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
        ClearProfile();
        const std::string path = ProfilePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::optional<Fifo> fifo;
        if (pipe) {
            fifo.emplace(path);
            ASSERT_TRUE(fifo->ok());
        } else {
            std::filesystem::create_directories(path);
        }
        errno = 0;
        EXPECT_FALSE(WriteProfileInt("Tmp", "cols", 3));
        if (!pipe) EXPECT_EQ(errno, EISDIR);
        EXPECT_EQ(GetProfileInt("Tmp", "cols", 7), 7);
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
        if (!pipe) std::filesystem::remove(path);
    }
}

// The profile is read once and kept while its file is the same: a file
// changed in place without a new size or time is not read again, while
// another run's write, which puts a new file in place, and an edit that
// changes the size or the time are seen at once.
TEST(Profile, TheProfileIsKeptWhileItsFileIsUnchanged) {
    ClearProfile();
    ASSERT_TRUE(WriteProfileInt("Tmp", "cat", 1));
    const std::string path = ProfilePath();
    ASSERT_EQ(GetProfileInt("Tmp", "cat", 0), 1);
    // Writes text over the file's first bytes, leaving its modification
    // time as it was or a second later (the system's clock may not have
    // moved on since the file was made).
    const auto editInPlace = [&](const std::string& text, bool keepTime) {
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
        timespec times[2] = {before.st_atim, before.st_mtim};
        if (!keepTime) ++times[1].tv_sec;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const std::string text = FileBytes(path);
    ASSERT_EQ(text, "[Tmp]\ncat=1\n");
    editInPlace("[Tmp]\ncat=2\n", true);
    EXPECT_EQ(GetProfileInt("Tmp", "cat", 0), 1) << "read again";
    editInPlace("[Tmp]\ncat=3\n", false);
    EXPECT_EQ(GetProfileInt("Tmp", "cat", 0), 3);

    // Another run writes: a new file renamed over the old one.
    {
        std::ofstream(path + ".other", std::ios::binary) << "[Tmp]\ncat=4\n";
        ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
    }
    EXPECT_EQ(GetProfileInt("Tmp", "cat", 0), 4);
    // This run's write starts from the file as the other run left it.
    std::ofstream(path + ".other", std::ios::binary) << "[Tmp]\ncat=4\ncols=2\n";
    ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
    ASSERT_TRUE(WriteProfileInt("Tmp", "col", 5));
    EXPECT_EQ(FileBytes(path), "[Tmp]\ncat=4\ncol=5\ncols=2\n");
    EXPECT_EQ(GetProfileInt("Tmp", "col", 0), 5);
    EXPECT_EQ(GetProfileInt("Tmp", "cols", 0), 2);
    // A removed profile gives the defaults again.
    ClearProfile();
    EXPECT_EQ(GetProfileInt("Tmp", "cols", 7), 7);
}

// A value the profile holds already leaves its file as it is: a start that
// sets its defaults rewrites no large profile.
TEST(Profile, AValueTheFileHoldsIsNotWrittenAgain) {
    ClearProfile();
    ASSERT_TRUE(WriteProfileInt("Tmp", "cols", 3));
    ASSERT_TRUE(WriteProfileString("Tmp", "name", "Caf\xE9"));
    const std::string path = ProfilePath();
    // A write puts a new file in the old one's place, made while the old one
    // still holds its number.
    const auto unchangedBy = [&](const std::function<bool()>& write) {
        struct stat before {}, after {};
        return stat(path.c_str(), &before) == 0 && write() && stat(path.c_str(), &after) == 0 &&
               after.st_ino == before.st_ino;
    };
    EXPECT_TRUE(unchangedBy([] { return WriteProfileInt("Tmp", "cols", 3); }));
    EXPECT_TRUE(unchangedBy([] { return WriteProfileString("Tmp", "name", "Caf\xE9"); }));
    // A changed value, or an empty one where there was none, is written.
    ASSERT_TRUE(WriteProfileInt("Tmp", "cols", 4));
    ASSERT_TRUE(WriteProfileString("Tmp", "empty", ""));
    EXPECT_EQ(FileBytes(path), "[Tmp]\ncols=4\nempty=\nname=Caf\xC3\xA9\n");
    ClearProfile();
}

// A profile over the size limit is refused: the settings are the defaults,
// nothing is written over it, and the user is told once, with the file and
// the limit. Once it is small again it is read.
TEST(Profile, AProfileOverTheLimitIsToldOnceAndLeftAsItIs) {
    ClearProfile();
    ASSERT_TRUE(WriteProfileInt("Tmp", "cat", 2));
    const std::string path = ProfilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const std::string comment = "; " + std::string(1021, 'x') + "\n";
        for (int i = 0; i < 16 * 1024; ++i)
            out << comment;
    }
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, 16u << 20);
    MessageBoxRecorder boxes;
    EXPECT_EQ(GetProfileInt("Tmp", "cat", 0), 0);
    EXPECT_EQ(GetProfileString("Tmp", "cat", "none"), "none");
    errno = 0;
    EXPECT_FALSE(WriteProfileInt("Tmp", "cols", 3));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Settings could not be read: " + path +
                                 "\nThe file is larger than 16 MiB, the most the program reads: the default "
                                 "settings are used, and no setting is saved."});
    std::filesystem::resize_file(path, 12);
    EXPECT_EQ(GetProfileInt("Tmp", "cat", 0), 2);
    EXPECT_EQ(boxes.texts().size(), 1u);
}

// A batch's writes are read back at once and reach the file in one write at
// its end (the outermost one's, when batches nest); a batch of values the
// file holds writes nothing.
TEST(Profile, ABatchIsOneWriteOfTheFileAtItsEnd) {
    ClearProfile();
    ASSERT_TRUE(WriteProfileInt("Tmp", "cols", 3));
    const std::string path = ProfilePath();
    const std::string before = FileBytes(path);
    FileReplacements writes(path);
    ASSERT_TRUE(writes.ok());
    {
        ProfileBatch outer;
        {
            ProfileBatch inner;
            EXPECT_TRUE(WriteProfileString("wFont0", "font", "DejaVu Sans"));
            EXPECT_TRUE(WriteProfileInt("wFont1", "style", 2));
        }
        EXPECT_TRUE(WriteProfileInt("wFonts", "num", 2));
        EXPECT_TRUE(WriteProfileInt("Tmp", "cols", 4));
        EXPECT_EQ(GetProfileString("wFont0", "font"), "DejaVu Sans");
        EXPECT_EQ(GetProfileInt("wFont1", "style", 0), 2);
        EXPECT_EQ(GetProfileInt("Tmp", "cols", 0), 4);
        EXPECT_EQ(ProfileSectionNumbers("wFont"), (std::vector<int>{0, 1}));
        EXPECT_EQ(writes.count(), 0);
        EXPECT_EQ(FileBytes(path), before);
    }
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(FileBytes(path),
              "[Tmp]\ncols=4\n\n[wFont0]\nfont=DejaVu Sans\n\n[wFont1]\nstyle=2\n\n[wFonts]\nnum=2\n");
    {
        ProfileBatch again;
        WriteProfileInt("Tmp", "cols", 4);
        WriteProfileString("wFont0", "font", "DejaVu Sans");
        EXPECT_TRUE(again.Commit());
    }
    EXPECT_EQ(writes.count(), 1) << "nothing new written";
    // Outside a batch each write reaches the file at once.
    ASSERT_TRUE(WriteProfileInt("Tmp", "cols", 5));
    EXPECT_EQ(writes.count(), 2);
}

// A batch whose file cannot be written says so at its commit with the
// reason, and the profile, in memory and in its file, stays as it was.
TEST(Profile, ABatchThatCannotBeWrittenFailsWithTheReasonAndChangesNothing) {
    ClearProfile();
    ASSERT_TRUE(WriteProfileInt("wFonts", "num", 3));
    const std::string path = ProfilePath();
    const std::string before = FileBytes(path);
    {
        FileSizeLimit full(before.size());
        ASSERT_TRUE(full.ok());
        ProfileBatch batch;
        ASSERT_TRUE(WriteProfileString("wFont3", "font", "DejaVu Sans"));
        ASSERT_TRUE(WriteProfileInt("wFonts", "num", 4));
        errno = 0;
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(errno, EFBIG);
        EXPECT_EQ(GetProfileString("wFont3", "font", "none"), "none");
        EXPECT_EQ(GetProfileInt("wFonts", "num", 0), 3);
    }
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(WriteProfileInt("Tmp", "cols", 3));
    EXPECT_EQ(FileBytes(path).find("wFont3"), std::string::npos);
}
