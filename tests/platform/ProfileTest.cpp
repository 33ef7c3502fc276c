#include "platform/core/Profile.h"

#include <gtest/gtest.h>

#include <QSettings>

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
