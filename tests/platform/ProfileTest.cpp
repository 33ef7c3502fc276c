#include "platform/core/Profile.h"

#include "support/FileSizeLimit.h"
#include "support/ScopedEnv.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    ClearProfile();
    const std::string path = ProfilePath();
    std::filesystem::create_directories(path);
    errno = 0;
    EXPECT_FALSE(WriteProfileInt("Tmp", "cols", 3));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(GetProfileInt("Tmp", "cols", 7), 7);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove(path);
}
