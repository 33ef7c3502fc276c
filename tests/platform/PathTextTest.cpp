// Paths read as text and back, against a folder's real entries.

#include "platform/core/PathText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh temporary folder from mkdtemp, and TearDown removes it.
class PathTextTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vz-path-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then names the created
        // folder; nullptr means it failed.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing in TearDown.
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

} // namespace

TEST_F(PathTextTest, APathReadAsTextNamesTheSameBytes) {
    // These entries have names that are not valid UTF-8, so turning their text back into bytes
    // depends on the folder's real entries.
    fs::create_directory(dir + "/\xff folder");
    for (const char* entry : {"caf\xc3\xa9.vumo", "\x81\xee\xf0\x83\xe5.vumo", "\xff folder/in.vumo"})
        std::ofstream(dir + "/" + entry) << "x";
    struct Case {
        std::string path;
        const char* text; // as UTF-8
    } cases[] = {
        {dir + "/caf\xc3\xa9.vumo", "/café.vumo"},
        {dir + "/\x81\xee\xf0\x83\xe5.vumo",
         "/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.vumo"},
        {dir + "/\xff folder/in.vumo", "/\xef\xbf\xbd folder/in.vumo"},
        {dir + "/\xff folder/new.vumo", "/\xef\xbf\xbd folder/new.vumo"}, // a new name in such a folder
    };
    // A path's text must equal the folder's text plus the expected suffix. The text must turn back
    // into the exact original bytes, even when a byte was shown as U+FFFD. The last case does not
    // exist yet, but its folder does.
    for (const Case& c : cases) {
        const QString text = PathToQString(c.path);
        EXPECT_EQ(text, PathToQString(dir) + QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(PathFromQString(text), c.path) << c.text;
    }
}

TEST_F(PathTextTest, ANewNameKeepsTheBytesOfThePathItStartedFrom) {
    const std::string proposed = dir + "/\x81\xee\xf0\x83\xe5";
    // With the starting path given, appending ".vumo" to its text turns back into its own bytes
    // plus ".vumo".
    EXPECT_EQ(PathFromQString(PathToQString(proposed) + QStringLiteral(".vumo"), proposed),
              proposed + ".vumo");
    // Text that did not come from the starting path is stored as its own UTF-8, so U+FFFD becomes
    // bytes EF BF BD.
    EXPECT_EQ(PathFromQString(PathToQString(dir) + QStringLiteral("/\uFFFDx.vumo"), proposed),
              dir + "/\xef\xbf\xbdx.vumo")
        << "another name: its own UTF-8";
}

// Each group of entries reads as the same text: two .vumo files, two .png files (one named with a
// literal U+FFFD) and two folders. Since the text fits several entries, turning it back gives an
// empty string.
TEST_F(PathTextTest, TextThatReadsAsSeveralEntriesNamesNoneButThePathItStartedFrom) {
    for (const char* entry : {"caf\xe9.vumo", "caf\xe8.vumo", "caf\xef\xbf\xbd.png", "caf\xff.png"})
        std::ofstream(dir + "/" + entry) << "x";
    for (const char* folder : {"\xe9 folder", "\xe8 folder"}) fs::create_directory(dir + "/" + folder);
    for (const char* text : {"/caf\uFFFD.vumo", "/caf\uFFFD.png", "/\uFFFD folder/new.vumo"})
        EXPECT_EQ(PathFromQString(PathToQString(dir) + QString::fromUtf8(text)), "") << text;
    const std::string known = dir + "/caf\xe8.vumo";
    // Given the path the text started from, the ambiguity resolves to that path.
    EXPECT_EQ(PathFromQString(PathToQString(known), known), known);
}
