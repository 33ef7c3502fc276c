#include "app/AppFixture.h"
#include "app/fonts/InstallFonts.h"
#include "controls/ControlFixture.h"
#include "platform/core/Profile.h"
#include "platform/ui/CButton.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"
#include "support/UserInput.h"

#include "SfntRename.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Items(CListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string t;
        list.GetText(i, t);
        out.push_back(t);
    }
    return out;
}

std::string Selected(CListBox& list) {
    std::string t;
    if (list.GetCurSel() >= 0) list.GetText(list.GetCurSel(), t);
    return t;
}

// The preview's pixels as painted now.
QImage Preview(InstallFonts& d) {
    d.preview.RedrawWindow();
    return d.preview.backing().copy();
}

// Pixels in rows [y0, y1) darker than light grey.
int DarkPixels(const QImage& img, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}

// The profile's file as the program names it in messages.
std::string ProfileFile() {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/MaltroveVumo/Vumo Zore Vovazuve.conf";
}

std::string ProfileText() {
    const std::vector<uint8_t> bytes = FileBytes(ProfilePath());
    return std::string(bytes.begin(), bytes.end());
}

class InstallFontsTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        ClearProfile();
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
        ASSERT_TRUE(parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        UseFonts({"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                  "DejaVuMathTeXGyre.ttf", "DejaVuSerif-Bold.ttf"});
    }
    void TearDown() override {
        SetModalHook(nullptr);
        SetFontFolder("");
        parent.DestroyWindow();
        FtLib::FreeFt();
        fs::remove_all(fonts);
    }

    // The installed fonts are these files of the system's DejaVu fonts (or
    // of another folder).
    void UseFonts(const std::vector<std::string>& files, const std::string& from = kDejaVu) {
        fs::remove_all(fonts);
        fs::create_directories(fonts);
        for (const std::string& f : files)
            fs::copy_file(from + f, fonts / f);
        ASSERT_TRUE(SetFontFolder(fonts.string()));
    }

    // Opens the dialog; act sees it once it is up; "Close" ends it.
    void Run(const std::function<void(InstallFonts&)>& act) {
        bool ran = false;
        SetModalHook([&](CDialog& d) {
            auto* dlg = dynamic_cast<InstallFonts*>(&d);
            ASSERT_NE(dlg, nullptr);
            ran = true;
            act(*dlg);
            ::Click(*dlg->GetDlgItem(IDCANCEL));
        });
        RunInstallFonts(&parent);
        SetModalHook(nullptr);
        EXPECT_TRUE(ran);
    }

    static std::string Text(InstallFonts& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    static void Install(InstallFonts& d) {
        ::Click(*d.GetDlgItem(IDC_FINST_INSTALL));
        PumpMessages();
    }

    fs::path fonts = fs::temp_directory_path() / ("vz-fonts-" + std::to_string(::getpid()));
    RecordingWnd parent;
    ReportRecorder reports;
    MessageBoxRecorder boxes;
};

} // namespace

// The list holds the TrueType families that the font loader opens in their
// regular style, sorted; the first is previewed.
TEST_F(InstallFontsTest, OpensWithTheLoadableFamiliesAndPreviewsTheFirst) {
    Run([&](InstallFonts& d) {
        EXPECT_EQ(d.GetWindowText(), "Install Additional Fonts");
        EXPECT_EQ(d.m_style.GetWindowText(), "Regular");
        EXPECT_EQ(d.m_cs.GetWindowText(), "ANSI");
        EXPECT_EQ(Text(d, IDC_FINST_TEST), "Custom Test String");
        // "DejaVu Serif" has only a bold face here: it cannot be opened as asked.
        EXPECT_EQ(Items(d.m_wf),
                  (std::vector<std::string>{"DejaVu Math TeX Gyre", "DejaVu Sans", "DejaVu Sans Mono"}));
        EXPECT_EQ(Text(d, IDC_FINST_LISTTITLE), "Select from installed fonts (3):");
        EXPECT_EQ(Selected(d.m_wf), "DejaVu Math TeX Gyre");
        EXPECT_EQ(Text(d, IDC_FINST_TITLE), "Font Preview (DejaVu Math TeX Gyre,ANSI)");
        EXPECT_EQ(FtLib::GetFontName(TMP_FONT), "DejaVu Math TeX Gyre Regular");
        EXPECT_FALSE(d.m_place.IsWindowVisible());
        CRect pr, place;
        d.preview.GetWindowRect(&pr);
        d.m_place.GetWindowRect(&place);
        EXPECT_EQ(pr, place);
        // The test string in black above, the alphabet in grey below.
        const QImage img = Preview(d);
        const int h = img.height();
        EXPECT_GT(DarkPixels(img, 2, h / 2), 100);
        EXPECT_GT(DarkPixels(img, h / 2 + 1, h - 2), 100);
    });
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(reports.reports().empty());
}

// Style and test string only change the preview; a style the family lacks
// leaves it without text, and installing it is refused.
TEST_F(InstallFontsTest, ThePreviewFollowsTheStyleAndTheTestString) {
    Run([&](InstallFonts& d) {
        Key(d.m_wf, Qt::Key_Down);
        ASSERT_EQ(Selected(d.m_wf), "DejaVu Sans");
        struct Step {
            const char* style;
            const char* slot; // the font previewed, "" when it cannot be opened
        } steps[] = {{"Regular", "DejaVu Sans Book"}, {"Italic", "DejaVu Sans Oblique"},
                     {"Bold", "DejaVu Sans Bold"}, {"Bold Italic", ""}};
        std::vector<QImage> seen;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.style);
            if (!seen.empty()) Key(d.m_style, Qt::Key_Down);
            EXPECT_EQ(d.m_style.GetWindowText(), s.style);
            EXPECT_EQ(FtLib::IsFont("TMP_FONT"), *s.slot != 0);
            if (*s.slot) {
                EXPECT_EQ(FtLib::GetFontName(TMP_FONT), s.slot);
            }
            const QImage img = Preview(d);
            for (const QImage& before : seen)
                EXPECT_NE(img, before);
            seen.push_back(img);
            EXPECT_EQ(d.m_wf.GetCount(), 3);
        }
        // Nothing to show: white inside the frame.
        const QImage blank = seen.back();
        EXPECT_EQ(DarkPixels(blank, 2, blank.height() - 2), 0);
        Install(d);
        // The message names the face asked for, not the one previewed before.
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"The font and/or charset is not supported: DejaVu Sans Bold Italic"});

        // Back to regular: an empty test string leaves the preview white,
        // the alphabet lines too.
        Key(d.m_style, Qt::Key_Home);
        EXPECT_EQ(d.m_style.GetWindowText(), "Regular");
        EXPECT_GT(DarkPixels(Preview(d), 2, 40), 0);
        for (int i = 0; i < 18; ++i)
            Key(*d.GetDlgItem(IDC_FINST_TEST), Qt::Key_Backspace);
        EXPECT_EQ(Text(d, IDC_FINST_TEST), "");
        const QImage empty = Preview(d);
        EXPECT_EQ(DarkPixels(empty, 2, empty.height() - 2), 0);
        EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2), qRgb(255, 255, 255));
    });
    EXPECT_EQ(GetProfileInt("wFonts", "num", -1), -1);
}

// "Install Selected Font..." adds the previewed face to the working fonts at
// once and records it with the chosen character set; the next start loads it
// again. The same face a second time is refused.
TEST_F(InstallFontsTest, InstallingAddsTheFaceAndTheNextStartLoadsIt) {
    Run([&](InstallFonts& d) {
        Key(d.m_wf, Qt::Key_Down);
        Key(d.m_style, Qt::Key_Down);
        Key(d.m_style, Qt::Key_Down); // "Bold"
        Key(d.m_cs, Qt::Key_Down);
        Key(d.m_cs, Qt::Key_Down); // "Russian"
        EXPECT_EQ(d.m_cs.GetWindowText(), "Russian");
        EXPECT_EQ(Items(d.m_wf), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
        EXPECT_EQ(Selected(d.m_wf), "DejaVu Sans");
        EXPECT_EQ(Text(d, IDC_FINST_TITLE), "Font Preview (DejaVu Sans,Russian)");
        Install(d);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The font DejaVu Sans Bold has been installed successfully"});
        ASSERT_EQ(FtLib::GetNumFonts(), 2);
        EXPECT_EQ(FtLib::GetFontName(1), "DejaVu Sans Bold");
        // The preview goes on with a new load of the same face.
        EXPECT_EQ(FtLib::GetFontName(TMP_FONT), "DejaVu Sans Bold");
        EXPECT_TRUE(FtLib::IsFont("TMP_FONT"));
        boxes.texts().clear();
        Install(d);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The font is already installed: DejaVu Sans Bold"});
        EXPECT_EQ(FtLib::GetNumFonts(), 2);
    });
    EXPECT_EQ(GetProfileInt("wFonts", "num", 0), 1);
    EXPECT_EQ(GetProfileString("wFont0", "font"), "DejaVu Sans");
    EXPECT_EQ(GetProfileInt("wFont0", "style", -9), 2);
    EXPECT_EQ(GetProfileInt("wFont0", "cs1", -9), 204);
    EXPECT_EQ(GetProfileInt("wFont0", "cs2", -9), 1251);
    EXPECT_EQ(GetProfileString("wFont1", "font", "none"), "none");

    // A new start: the font library's face, then the working fonts.
    FtLib::FreeFt();
    ASSERT_EQ(FtLib::InitLibrary(), 0);
    ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
    FtLib::LoadUFonts((fonts / "*.none").string());
    ASSERT_EQ(FtLib::GetNumFonts(), 2);
    EXPECT_EQ(FtLib::GetFontName(1), "DejaVu Sans Bold");
    EXPECT_EQ(FtLib::fonts[1].charset, 1251);
}

// On a full disk the profile cannot keep the font: the installation says
// so with the profile's file and the reason, installs nothing and leaves
// the profile as it was; once there is room it installs.
TEST_F(InstallFontsTest, AFontTheProfileCannotKeepIsNotInstalled) {
    ASSERT_TRUE(WriteProfileInt("Tmp", "cols", 3));
    Run([&](InstallFonts& d) {
        Key(d.m_wf, Qt::Key_Down);
        Key(d.m_style, Qt::Key_Down);
        Key(d.m_style, Qt::Key_Down);
        ASSERT_EQ(Selected(d.m_wf), "DejaVu Sans");
        ASSERT_EQ(d.m_style.GetWindowText(), "Bold");
        const std::string before = ProfileText();
        {
            FileSizeLimit full(fs::file_size(ProfilePath()));
            ASSERT_TRUE(full.ok());
            Install(d);
        }
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The font DejaVu Sans Bold could not be installed: " +
                                                          ProfileFile() + "\nFile too large"});
        EXPECT_EQ(ProfileText(), before);
        EXPECT_EQ(FtLib::GetNumFonts(), 1);
        EXPECT_TRUE(FtLib::IsFont("TMP_FONT"));

        boxes.texts().clear();
        Install(d);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The font DejaVu Sans Bold has been installed successfully"});
    });
    EXPECT_EQ(FtLib::GetNumFonts(), 2);
    EXPECT_EQ(GetProfileInt("wFonts", "num", 0), 1);
    EXPECT_EQ(GetProfileString("wFont0", "font"), "DejaVu Sans");
}

// A weight family is listed beside its wider family and installs its own
// face; the messages name the listed family in the chosen style.
TEST_F(InstallFontsTest, AWeightFamilyIsListedAndInstallsItsOwnFace) {
    const std::string lato = "/usr/share/fonts/truetype/lato/";
    UseFonts({"Lato-Regular.ttf", "Lato-Bold.ttf", "Lato-Light.ttf", "Lato-LightItalic.ttf"}, lato);
    Run([&](InstallFonts& d) {
        EXPECT_EQ(Items(d.m_wf), (std::vector<std::string>{"Lato", "Lato Light"}));
        Key(d.m_wf, Qt::Key_Down);
        ASSERT_EQ(Selected(d.m_wf), "Lato Light");
        EXPECT_EQ(Text(d, IDC_FINST_TITLE), "Font Preview (Lato Light,ANSI)");
        // The family has no bold face: refused by its name and style.
        Key(d.m_style, Qt::Key_Down);
        Key(d.m_style, Qt::Key_Down);
        ASSERT_EQ(d.m_style.GetWindowText(), "Bold");
        EXPECT_FALSE(FtLib::IsFont("TMP_FONT"));
        Install(d);
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"The font and/or charset is not supported: Lato Light Bold"});
        EXPECT_EQ(FtLib::GetNumFonts(), 1);

        boxes.texts().clear();
        Key(d.m_style, Qt::Key_Home);
        Install(d);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The font Lato Light has been installed successfully"});
    });
    ASSERT_EQ(FtLib::GetNumFonts(), 2);
    EXPECT_EQ(FtLib::GetFontName(1), "Lato Light");
    EXPECT_EQ(GetProfileString("wFont0", "font"), "Lato Light");
    EXPECT_EQ(GetProfileInt("wFont0", "style", -9), 0);
    // The face installed is that file's, and texts in its name are drawn with it.
    const std::vector<uint8_t> file = FileBytes(lato + "Lato-Light.ttf");
    ASSERT_TRUE(FtLib::fonts[1].fdt);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), FtLib::fonts[1].fdt.get()));
    FT_Face face = nullptr;
    int codePage = 0;
    FtLib::GetFace("Lato Light", face, codePage);
    EXPECT_EQ(face, FtLib::fonts[1].face);
}

// After a change of character set the previously selected family stays
// selected only when that very family is listed, never one whose name
// begins with it; with no family at all the preview keeps its face.
TEST_F(InstallFontsTest, ACharacterSetChangeKeepsOnlyTheSameFamily) {
    Run([&](InstallFonts& d) {
        Key(d.m_wf, Qt::Key_Down);
        ASSERT_EQ(Selected(d.m_wf), "DejaVu Sans");
        // "DejaVu Sans" goes away; "DejaVu Sans Mono" stays.
        UseFonts({"DejaVuSansMono.ttf", "DejaVuMathTeXGyre.ttf"});
        Key(d.m_cs, Qt::Key_Down); // "East Europe"
        EXPECT_EQ(Items(d.m_wf), (std::vector<std::string>{"DejaVu Math TeX Gyre", "DejaVu Sans Mono"}));
        EXPECT_EQ(Selected(d.m_wf), "DejaVu Math TeX Gyre");
        EXPECT_EQ(Text(d, IDC_FINST_TITLE), "Font Preview (DejaVu Math TeX Gyre,East Europe)");
        EXPECT_EQ(d.charset, 238);
        EXPECT_EQ(d.codepage, 1250);

        // No family of the Thai character set.
        Key(d.m_cs, Qt::Key_End);
        Key(d.m_cs, Qt::Key_Up);
        EXPECT_EQ(d.m_cs.GetWindowText(), "Thai");
        EXPECT_EQ(d.m_wf.GetCount(), 0);
        EXPECT_EQ(Text(d, IDC_FINST_LISTTITLE), "Select from installed fonts (0):");
        EXPECT_EQ(Text(d, IDC_FINST_TITLE), "Font Preview (DejaVu Math TeX Gyre,Thai)");
        EXPECT_EQ(FtLib::fonts[TMP_FONT].charset, 874);
        EXPECT_TRUE(FtLib::IsFont("TMP_FONT"));
    });
    EXPECT_TRUE(boxes.texts().empty());
}

// A family whose name is not ASCII: the messages show the face's name as
// the user reads it, whichever way the installation ends.
TEST_F(InstallFontsTest, TheMessagesShowAFaceNameThatIsNotAscii) {
    std::vector<uint8_t> font = FileBytes(kDejaVu + "DejaVuSans.ttf");
    std::string notice;
    ASSERT_TRUE(RenameFace(font, "Caf\xE9 Sans", "Regular", notice)); // Latin-1 names
    const fs::path from = fonts.string() + "-from";
    fs::create_directories(from);
    {
        std::ofstream out(from / "CafeSans.ttf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    }
    UseFonts({"CafeSans.ttf"}, from.string() + "/");
    fs::remove_all(from);
    ASSERT_TRUE(WriteProfileInt("Tmp", "cols", 3));
    Run([&](InstallFonts& d) {
        EXPECT_EQ(Items(d.m_wf), std::vector<std::string>{"Caf\xE9 Sans"}); // the ANSI code page's
        for (int i = 0; i < 3; ++i) Key(d.m_style, Qt::Key_Down);
        ASSERT_EQ(d.m_style.GetWindowText(), "Bold Italic");
        Install(d);
        Key(d.m_style, Qt::Key_Home);
        {
            FileSizeLimit full(fs::file_size(ProfilePath()));
            ASSERT_TRUE(full.ok());
            Install(d);
        }
        Install(d);
    });
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{
                  "The font and/or charset is not supported: Caf\u00E9 Sans Bold Italic",
                  "The font Caf\u00E9 Sans could not be installed: " + ProfileFile() + "\nFile too large",
                  "The font Caf\u00E9 Sans has been installed successfully",
              }));
    EXPECT_EQ(GetProfileString("wFont0", "font"), "Caf\xE9 Sans");
}
