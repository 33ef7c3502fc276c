#include "platform/core/Profile.h"

#include "support/FileSizeLimit.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
