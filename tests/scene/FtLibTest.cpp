/*
 * Checks FtLib, the static font table built on FreeType: start-up from a fonts folder and a font
 * library file, name lookup with its fallback to entry 0, the temporary slot at TMP_FONT, refusals
 * of bad files and paths, the 500-font limit, the table end, and loading fonts listed in the
 * profile. The fixture builds the program folder once per suite. Each test rebuilds the static
 * table with InitFt in SetUp and drops it with FreeFt in TearDown. The profile tests call
 * InitLibrary and FreeFt themselves and clear the profile entries they write.
 */
#include "scene/FtLib.h"

#include "LibFiles.h"
#include "platform/core/Profile.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program folder with two fonts in "fonts" (one with an upper-case
// extension), files the font search passes over, a font library of two fonts
// and a shapes library of one outline per category.
class FtLibTest : public testing::Test {
protected:
    // Only a.ttf and b.TTF should load from "fonts". The ".bak" file and the folder named d.ttf
    // must be passed over. The shapes library written here gives prlibd its two categories.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempProgramFolder>();
        const std::string& p = folder_->path();
        fs::copy_file(kDejaVu + "DejaVuSans.ttf", p + "/fonts/a.ttf");
        fs::copy_file(kDejaVu + "DejaVuSans-Bold.ttf", p + "/fonts/b.TTF");
        fs::copy_file(kDejaVu + "DejaVuSerif.ttf", p + "/fonts/c.ttf.bak");
        fs::create_directories(p + "/fonts/d.ttf"); // a folder
        ASSERT_TRUE(WriteEnvelope(p + "/data/stdfs.dat", DataFileKind::FontLib,
                                  FontLibArchive({{"dvmono", FileBytes(kDejaVu + "DejaVuSansMono.ttf")},
                                                  {"dvserif", FileBytes(kDejaVu + "DejaVuSerif.ttf")}})));
        ShapeCat shapes{{{Rect(0, 0, 640, 640), {0x4000, 3}}}, 1};
        ShapeCat icons{{{Rect(64, 64, 128, 64), {0, 0x4000 | 3}}}, 1};
        ASSERT_TRUE(WriteEnvelope(p + "/data/outf.dat", DataFileKind::ShapePoints, ShapeLibArchive(shapes, icons)));
        WriteShapesProject(p, {});
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Each test starts from the same four fonts: the two from the folder followed by the two from
    // the library.
    void SetUp() override { FtLib::InitFt(folder_->path()); }
    void TearDown() override { FtLib::FreeFt(); }

    static std::string Folder() { return folder_->path(); }

    // Records every message box raised during a test, so silence can be checked too.
    MessageBoxRecorder boxes_;
    static std::unique_ptr<TempProgramFolder> folder_;
};

std::unique_ptr<TempProgramFolder> FtLibTest::folder_;

} // namespace

// The folder's fonts come first and the library's follow. file is the base name for folder fonts
// and the library entry name for library fonts. Only library fonts keep their contents in fdt, and
// none has a charset yet (-1).
TEST_F(FtLibTest, StartUpLoadsTheFontsFolderThenTheFontLibrary) {
    struct Expected {
        const char* name;
        const char* file;
        bool inMemory;
    } expected[] = {
        {"DejaVu Sans Book", "a", false},
        {"DejaVu Sans Bold", "b", false},
        {"DejaVu Sans Mono Book", "dvmono", true},
        {"DejaVu Serif Book", "dvserif", true},
    };
    ASSERT_EQ(FtLib::GetNumFonts(), 4);
    for (int i = 0; i < 4; ++i) {
        const FontSlot& fd = FtLib::fonts[i];
        EXPECT_NE(fd.face, nullptr) << i;
        EXPECT_EQ(fd.name, expected[i].name) << i;
        EXPECT_EQ(fd.file, expected[i].file) << i;
        EXPECT_EQ(fd.fdt != nullptr, expected[i].inMemory) << i;
        EXPECT_EQ(fd.charset, -1) << i;
        // The library's faces read their glyphs from the contents they keep.
        ASSERT_EQ(FT_Load_Char(fd.face, 'g', FT_LOAD_NO_SCALE), 0) << i;
        EXPECT_GT(fd.face->glyph->outline.n_points, 10) << i;
    }
    EXPECT_EQ(FtLib::fonts[4].face, nullptr);
    EXPECT_EQ(FtLib::prlibd.ncats, 2);
    EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(FtLibTest, UnknownNamesFallBackToTheFirstFont) {
    // The charsets are set so that cp can show which entry answered. Any name without an exact,
    // case-sensitive match, including an empty name or "TMP_FONT" while that slot is empty, yields
    // entry 0 and its charset 1250. GetFace still answers 1 in those cases, while IsFont answers
    // false.
    FtLib::fonts[0].charset = 1250;
    FtLib::fonts[2].charset = 1251;
    struct Case {
        const char* name;
        int entry;
    } cases[] = {
        {"DejaVu Sans Mono Book", 2},
        {"DejaVu Serif Book", 3},
        {"dejavu serif book", 0}, // names are compared with their case
        {"No Such Font", 0},
        {"", 0},
        {"TMP_FONT", 0}, // nothing in the temporary slot
    };
    for (const Case& c : cases) {
        FT_Face face = nullptr;
        int cp = 0;
        EXPECT_EQ(FtLib::GetFace(c.name, face, cp), 1);
        EXPECT_EQ(face, FtLib::fonts[c.entry].face) << c.name;
        EXPECT_EQ(cp, FtLib::fonts[c.entry].charset) << c.name;
        EXPECT_EQ(FtLib::IsFont(c.name), c.entry != 0) << c.name;
    }
    EXPECT_EQ(FtLib::GetFontFile("DejaVu Serif Book"), "dvserif");
    EXPECT_EQ(FtLib::GetFontFile("No Such Font"), "");
    EXPECT_EQ(FtLib::GetFontName(1), "DejaVu Sans Bold");
    EXPECT_EQ(FtLib::GetFontName(4), "");
    EXPECT_EQ(FtLib::GetFontName(-1), "");
}

TEST_F(FtLibTest, TheTemporarySlotHoldsOneFontUntilInstalled) {
    const std::string serifBold = kDejaVu + "DejaVuSerif-Bold.ttf";
    const std::string monoBold = kDejaVu + "DejaVuSansMono-Bold.ttf";
    // A temporary AddFont fills the slot at TMP_FONT without counting it, and answers 0 on
    // success. The charset passed in (1252) is kept.
    ASSERT_EQ(FtLib::AddFont(nullptr, serifBold.c_str(), true, 1252), 0);
    EXPECT_EQ(FtLib::GetNumFonts(), 4);
    EXPECT_TRUE(FtLib::IsFont("TMP_FONT"));
    EXPECT_EQ(FtLib::GetFontName(TMP_FONT), "DejaVu Serif Bold");
    // A second temporary font replaces the first.
    ASSERT_EQ(FtLib::AddFont(nullptr, monoBold.c_str(), true, 1252), 0);
    EXPECT_EQ(FtLib::GetFontName(TMP_FONT), "DejaVu Sans Mono Bold");
    FT_Face face = nullptr;
    int cp = 0;
    FtLib::GetFace("TMP_FONT", face, cp);
    EXPECT_EQ(face, FtLib::fonts[TMP_FONT].face);
    EXPECT_EQ(cp, 1252);
    EXPECT_FALSE(FtLib::IsFont("DejaVu Sans Mono Bold")); // not loaded yet

    // Installing moves the face and charset into fonts[4] and empties the slot. Its file is the
    // base name "DejaVuSansMono-Bold", without folder or extension.
    EXPECT_EQ(FtLib::InstallTmpFont(), 0);
    ASSERT_EQ(FtLib::GetNumFonts(), 5);
    EXPECT_EQ(FtLib::fonts[4].face, face);
    EXPECT_EQ(FtLib::fonts[4].charset, 1252);
    EXPECT_EQ(FtLib::GetFontFile("DejaVu Sans Mono Bold"), "DejaVuSansMono-Bold");
    EXPECT_FALSE(FtLib::IsFont("TMP_FONT"));
    EXPECT_EQ(FtLib::GetFontName(TMP_FONT), "");
    EXPECT_EQ(FtLib::fonts[TMP_FONT].face, nullptr);

    // Installing an empty slot is reported and changes nothing.
    ReportRecorder reports;
    // A second install with the slot empty raises the report and still answers 0.
    EXPECT_EQ(FtLib::InstallTmpFont(), 0);
    EXPECT_EQ(FtLib::GetNumFonts(), 5);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"fonts[TMP_FONT].face!=NULL"});
}

TEST_F(FtLibTest, FontsThatCannotBeOpenedAreNotAdded) {
    TempProgramFolder other;
    const std::string junk = other.path() + "/fonts/junk.ttf";
    std::ofstream(junk) << "not a font at all";
    // The unreadable file produces one message box naming its path, yet LoadUFonts still answers 0
    // and the count stays at 4.
    EXPECT_EQ(FtLib::LoadUFonts(other.path() + "/fonts/*.ttf"), 0);
    EXPECT_EQ(FtLib::GetNumFonts(), 4);
    EXPECT_EQ(boxes_.texts(),
              std::vector<std::string>{"Not enough memory or the file is not valid true type font (TTF): " + junk});

    // Paths without a folder, an extension or a base name add nothing and say nothing.
    boxes_.texts().clear();
    // Each path lacks a folder, an extension or a base name, so AddFont answers 1 without a
    // message.
    for (const char* path : {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans",
                             "/usr/share/fonts.d/x", "/tmp/.ttf"})
        EXPECT_EQ(FtLib::AddFont(nullptr, path, false, -1), 1) << path;
    EXPECT_EQ(FtLib::GetNumFonts(), 4);
    EXPECT_TRUE(boxes_.texts().empty());

    // A missing fonts folder adds nothing and says nothing.
    EXPECT_EQ(FtLib::LoadUFonts(other.path() + "/none/*.ttf"), 0);
    EXPECT_EQ(FtLib::GetNumFonts(), 4);
    EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(FtLibTest, NoMoreThan500FontsAreAdded) {
    const std::string mono = kDejaVu + "DejaVuSansMono.ttf";
    const std::string serif = kDejaVu + "DejaVuSerif.ttf";
    // The temporary font sits outside the count of 500, so it does not use up a place.
    ASSERT_EQ(FtLib::AddFont(nullptr, serif.c_str(), true, -1), 0);
    while (FtLib::n_fonts < 500) ASSERT_EQ(FtLib::AddFont(nullptr, mono.c_str(), false, -1), 0);
    EXPECT_TRUE(boxes_.texts().empty());

    // The 501st font is refused with a message and answers 1. The temporary add that follows is
    // refused too, and its slot is closed (fdt null), giving a second identical message.
    EXPECT_EQ(FtLib::AddFont(nullptr, mono.c_str(), false, -1), 1);
    EXPECT_EQ(FtLib::n_fonts, 500);
    EXPECT_EQ(FtLib::fonts[500].face, nullptr);
    // The temporary font is closed all the same.
    EXPECT_EQ(FtLib::AddFont(nullptr, mono.c_str(), true, -1), 1);
    EXPECT_FALSE(FtLib::IsFont("TMP_FONT"));
    EXPECT_EQ(FtLib::fonts[TMP_FONT].fdt, nullptr);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>(2, "No more than 500 fonts are allowed to load"));
}

TEST_F(FtLibTest, TheFontLibraryStopsAtTheTableEnd) {
    // Two fonts' room before the temporary slot.
    FtLib::n_fonts = TMP_FONT - 2;
    EXPECT_EQ(FtLib::ReadLib(Folder() + "/data/stdfs.dat"), 0);
    EXPECT_EQ(FtLib::n_fonts, TMP_FONT);
    EXPECT_EQ(FtLib::fonts[TMP_FONT - 1].file, "dvserif");
    EXPECT_EQ(FtLib::fonts[TMP_FONT].face, nullptr);
    EXPECT_EQ(FtLib::fonts[TMP_FONT].name, "");
}

TEST_F(FtLibTest, OnlyLibraryFontsTheEngineOpensCount) {
    TempProgramFolder other;
    const std::string path = other.path() + "/data/stdfs.dat";
    ASSERT_TRUE(WriteEnvelope(path, DataFileKind::FontLib,
                              FontLibArchive({{"bad", std::vector<uint8_t>(100, 'x')},
                                              {"serif", FileBytes(kDejaVu + "DejaVuSerif.ttf")}})));
    ReportRecorder reports;
    // The 100 bytes of 'x' make FT_New_Memory_Face fail. That entry is reported and skipped, so
    // only "serif" becomes the fifth font.
    EXPECT_EQ(FtLib::ReadLib(path), 0);
    EXPECT_EQ(reports.expressions(),
              std::vector<std::string>{"FT_New_Memory_Face(library,fd->fdt,ffl,0,&fd->face)"});
    ASSERT_EQ(FtLib::GetNumFonts(), 5);
    EXPECT_EQ(FtLib::fonts[4].file, "serif");
    EXPECT_EQ(FtLib::fonts[4].name, "DejaVu Serif Book");
}

TEST_F(FtLibTest, NoFontsLoadedIsReported) {
    // After FreeFt the table is empty. GetNumFonts answers 0 and reports the failed "nf>0"
    // expectation.
    FtLib::FreeFt();
    ReportRecorder reports;
    EXPECT_EQ(FtLib::GetNumFonts(), 0);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"nf>0"});
}

// Each profile section wFontN gives a family, a style and a charset. Style 0 gives Book, 1
// Oblique, 2 Bold and 3 Bold Oblique. An empty family or an unknown face adds nothing. The fonts
// that load keep their contents in fdt and take the family name as their file. The fonts folder
// does not exist, so only profile fonts load.
TEST(FtLibProfile, WorkingFontsLoadInTheirStyles) {
    struct Entry {
        const char* font;
        int style;
        int cs2;
        const char* name; // null: not added
    } entries[] = {
        {"DejaVu Sans", 3, -1, "DejaVu Sans Bold Oblique"},
        {"DejaVu Sans", 2, 1250, "DejaVu Sans Bold"},
        {"", 0, -1, nullptr}, // skipped
        {"DejaVu Sans", 1, -1, "DejaVu Sans Oblique"},
        {"No Such Face Qx", 0, -1, nullptr},
        {"DejaVu Sans", 0, 1252, "DejaVu Sans Book"},
    };
    const int num = static_cast<int>(std::size(entries));
    ASSERT_TRUE(WriteProfileInt("wFonts", "num", num));
    for (int i = 0; i < num; ++i) {
        const std::string s = "wFont" + std::to_string(i);
        ASSERT_TRUE(WriteProfileString(s.c_str(), "font", entries[i].font));
        ASSERT_TRUE(WriteProfileInt(s.c_str(), "style", entries[i].style));
        ASSERT_TRUE(WriteProfileInt(s.c_str(), "cs2", entries[i].cs2));
    }
    MessageBoxRecorder boxes;
    ASSERT_EQ(FtLib::InitLibrary(), 0);
    EXPECT_EQ(FtLib::LoadUFonts("/nonexistent/fonts/*.ttf"), 0);
    int n = 0;
    for (const Entry& e : entries) {
        if (!e.name) continue;
        EXPECT_EQ(FtLib::fonts[n].name, e.name) << n;
        EXPECT_EQ(FtLib::fonts[n].file, "DejaVu Sans") << n;
        EXPECT_EQ(FtLib::fonts[n].charset, e.cs2) << n;
        EXPECT_NE(FtLib::fonts[n].fdt, nullptr) << n;
        ++n;
    }
    EXPECT_EQ(FtLib::n_fonts, n);
    EXPECT_TRUE(boxes.texts().empty());
    // Freeing the fonts and zeroing the count keeps these entries out of later tests.
    FtLib::FreeFt();
    WriteProfileInt("wFonts", "num", 0);
}

// A damaged count costs only the sections present: those below it load in
// their order at once, one at or past it does not.
TEST(FtLibProfile, AHugeCountLoadsOnlyTheSectionsPresent) {
    ClearProfile();
    // Sections 0, 7 and 49999999 lie below the count and load in index order: Book, Bold, Oblique.
    // Section 50000000 is at the count and does not load. The child process checks that order on
    // stderr, and the alarm ends it after 10 seconds if loading walks every index.
    ASSERT_TRUE(WriteProfileInt("wFonts", "num", 50000000));
    const std::pair<const char*, int> sections[] = {
        {"wFont7", 2}, {"wFont0", 0}, {"wFont49999999", 1}, {"wFont50000000", 3}};
    for (const auto& [section, style] : sections) {
        ASSERT_TRUE(WriteProfileString(section, "font", "DejaVu Sans"));
        ASSERT_TRUE(WriteProfileInt(section, "style", style));
    }
    ASSERT_EQ(FtLib::InitLibrary(), 0);
    // In a process of its own, which a load that runs on past the alarm ends.
    EXPECT_EXIT(
        {
            alarm(10);
            FtLib::LoadUFonts("/nonexistent/fonts/*.ttf");
            for (int i = 0; i < FtLib::n_fonts; ++i)
                std::fprintf(stderr, "[%s]", FtLib::fonts[i].name.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^\\[DejaVu Sans Book\\]\\[DejaVu Sans Bold\\]\\[DejaVu Sans Oblique\\]$");
    // Frees the fonts and clears the profile so the huge count does not reach later tests.
    FtLib::FreeFt();
    ClearProfile();
}
