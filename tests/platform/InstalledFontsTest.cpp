#include "platform/core/InstalledFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

// These tests rely on the fonts the build installs (DejaVu, Lato, Roboto,
// Karla, Liberation, Comic Neue, URW).

namespace {

LOGFONT Request(const char* face, int weight, bool italic) {
    LOGFONT lf;
    SetFaceName(lf, face);
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    return lf;
}

std::string FileName(const InstalledFont& f) { return std::filesystem::path(f.path).filename().string(); }

std::set<std::string> Families(int charset) {
    std::set<std::string> out;
    LOGFONT lf;
    lf.lfCharSet = static_cast<uint8_t>(charset);
    EnumFontFamiliesEx(lf, [&](const LOGFONT& f, int type) {
        EXPECT_EQ(f.lfCharSet, charset);
        if (type == TRUETYPE_FONTTYPE) out.insert(f.lfFaceName);
        return 1;
    });
    return out;
}

} // namespace

TEST(InstalledFonts, FindsExactlyTheRequestedFamilyAndStyle) {
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* file; // nullptr: not installed in that style
    } cases[] = {
        {"DejaVu Sans", FW_NORMAL, false, "DejaVuSans.ttf"},
        {"dejavu sans", 0, false, "DejaVuSans.ttf"}, // face names ignore letter case
        {"DejaVu Sans", FW_BOLD, false, "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans", FW_NORMAL, true, "DejaVuSans-Oblique.ttf"}, // oblique answers italic
        {"DejaVu Sans", FW_BOLD, true, "DejaVuSans-BoldOblique.ttf"},
        {"DejaVu Sans Mono", FW_BOLD, false, "DejaVuSansMono-Bold.ttf"},
        // A weight or width family: its faces in the four styles their own
        // names give them there, never a face of the wider family.
        {"Lato Light", FW_NORMAL, false, "Lato-Light.ttf"},
        {"Lato Light", FW_NORMAL, true, "Lato-LightItalic.ttf"},
        {"Lato Light", FW_BOLD, false, nullptr},
        {"Lato Black", FW_NORMAL, false, "Lato-Black.ttf"}, // heavier than bold, regular in its family
        {"Lato", FW_NORMAL, false, "Lato-Regular.ttf"},
        {"Lato", FW_BOLD, false, "Lato-Bold.ttf"}, // not Semibold, Heavy or Black
        {"DejaVu Sans Condensed", FW_BOLD, false, "DejaVuSansCondensed-Bold.ttf"},
        {"DejaVu Sans Light", FW_NORMAL, false, "DejaVuSans-ExtraLight.ttf"}, // by its weight
        {"Karla", FW_BOLD, false, "Karla-Bold.otf"}, // a static face before a variable font's
        {"No Such Family Anywhere", FW_NORMAL, false, nullptr}, // fontconfig's substitute does not count
        {"", FW_NORMAL, false, nullptr},
    };
    for (const auto& t : cases) {
        InstalledFont f;
        bool found = FindInstalledFont(Request(t.face, t.weight, t.italic), f);
        EXPECT_EQ(found, t.file != nullptr) << t.face << " " << t.weight << " " << t.italic;
        if (found && t.file) {
            EXPECT_EQ(FileName(f), t.file) << t.face;
            EXPECT_EQ(f.faceIndex, 0);
        }
    }
}

TEST(InstalledFonts, AFamilyWithoutTheStyleIsNotInstalledInIt) {
    // DejaVu Math TeX Gyre has a regular face only.
    InstalledFont f;
    if (!FindInstalledFont(Request("DejaVu Math TeX Gyre", FW_NORMAL, false), f))
        GTEST_SKIP() << "DejaVu Math TeX Gyre not installed";
    EXPECT_FALSE(FindInstalledFont(Request("DejaVu Math TeX Gyre", FW_BOLD, false), f));
    EXPECT_FALSE(FindInstalledFont(Request("DejaVu Math TeX Gyre", FW_NORMAL, true), f));
}

TEST(InstalledFonts, FontDataIsTheWholeFile) {
    InstalledFont f;
    ASSERT_TRUE(FindInstalledFont(Request("DejaVu Sans", FW_NORMAL, false), f));
    int64_t size = GetFontData(f, nullptr, 0);
    ASSERT_EQ(size, static_cast<int64_t>(std::filesystem::file_size(f.path)));
    std::vector<uint8_t> data(static_cast<size_t>(size));
    EXPECT_EQ(GetFontData(f, data.data(), data.size()), size);
    EXPECT_EQ(data[0], 0x00); // sfnt version 1.0
    EXPECT_EQ(data[1], 0x01);
    EXPECT_EQ(GetFontData(f, data.data(), data.size() - 1), GDI_ERROR);
    EXPECT_EQ(GetFontData(InstalledFont{"/nonexistent/font.ttf", 0}, nullptr, 0), GDI_ERROR);
}

TEST(InstalledFonts, EnumeratesFamiliesByCharacterSet) {
    std::set<std::string> ansi = Families(ANSI_CHARSET);
    // Every family name of a face: the weight and width families too.
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Condensed", "Lato", "Lato Light", "Roboto Thin"})
        EXPECT_TRUE(ansi.count(family)) << family;
    // Each has a face in one of the four styles.
    for (const std::string& family : ansi) {
        int styles = 0;
        for (int style = 0; style < 4; ++style) {
            InstalledFont f;
            styles +=
                FindInstalledFont(Request(family.c_str(), style >= 2 ? FW_BOLD : FW_NORMAL, style % 2), f);
        }
        EXPECT_GT(styles, 0) << family;
    }
    EXPECT_TRUE(Families(204).count("DejaVu Sans"));  // Cyrillic
    EXPECT_FALSE(Families(128).count("DejaVu Sans")); // no Japanese in DejaVu
    EXPECT_TRUE(Families(SYMBOL_CHARSET).empty());

    int calls = 0;
    LOGFONT lf;
    EXPECT_EQ(EnumFontFamiliesEx(lf, [&](const LOGFONT&, int) { return ++calls, 0; }), 0);
    EXPECT_EQ(calls, 1); // an answer of 0 ends the enumeration
}

TEST(InstalledFonts, AFontFolderReplacesTheInstalledFamilies) {
    // Each folder in turn holds one DejaVu family; the system's come back at the end.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("vz-fontfolder-" + std::to_string(getpid()));
    struct Step {
        const char* file; // the folder's font; nullptr: the system's fonts
        bool sans, serif;
    } steps[] = {
        {"DejaVuSerif.ttf", false, true},
        {"DejaVuSans.ttf", true, false},
        {nullptr, true, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        std::string folder;
        if (s.file) {
            folder = (base / std::to_string(n++)).string();
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(dejavu + s.file, folder + "/" + s.file);
        }
        ASSERT_TRUE(SetFontFolder(folder));
        InstalledFont f;
        EXPECT_EQ(FindInstalledFont(Request("DejaVu Sans", FW_NORMAL, false), f), s.sans) << n;
        EXPECT_EQ(FindInstalledFont(Request("dejavu serif", FW_NORMAL, false), f), s.serif) << n;
    }
    std::filesystem::remove_all(base);
}

// A named instance of a variable font is opened as that instance.
TEST(InstalledFonts, AVariableFontsNamedInstanceKeepsItsIndex) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz-variable-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file("/usr/share/fonts/truetype/karla-variable/Karla[wght].ttf",
                               folder / "Karla[wght].ttf");
    ASSERT_TRUE(SetFontFolder(folder.string()));
    InstalledFont regular, bold;
    EXPECT_TRUE(FindInstalledFont(Request("Karla", FW_NORMAL, false), regular));
    EXPECT_TRUE(FindInstalledFont(Request("Karla", FW_BOLD, false), bold));
    SetFontFolder("");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(regular.faceIndex & 0xFFFF, 0);
    EXPECT_EQ(bold.faceIndex & 0xFFFF, 0);
    EXPECT_NE(bold.faceIndex >> 16, 0) << "the bold instance, not the default one";
    EXPECT_NE(bold.faceIndex, regular.faceIndex);
}

TEST(InstalledFonts, AWindowsFaceStandsForItsMetricEquivalentHere) {
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Comic Sans MS", "Comic Neue"},
        {"Palatino Linotype", "P052"},      {"DejaVu Sans", "DejaVu Sans"}, // installed itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(EquivalentFamily(c.face), c.family) << c.face;
    // Without an equivalent, fontconfig's own choice, installed.
    for (const char* face : {"Georgia", "Tahoma", "Verdana", "No Such Family Anywhere"}) {
        const std::string family = EquivalentFamily(face);
        InstalledFont f;
        EXPECT_TRUE(FindInstalledFont(Request(family.c_str(), FW_NORMAL, false), f)) << face << ": " << family;
    }
}
