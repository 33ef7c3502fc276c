/*
 * Drives the image-options dialog through its modal hook and checks both what it shows and what it
 * writes into the scene. Run opens the dialog with the Edit command and lets a script act on it.
 * If the script left the dialog open, Run presses Cancel. Success is read from a WM_SCENE_CHANGED
 * post with wParam 1 rather than from a return value. Each test sets the scene's fields first and
 * compares them after Run, so a refused input shows as fields left unchanged.
 */
#include "app/CommandFixture.h"
#include "app/MenuCommands.h"

#include "app/dialogs/ImgOptDlg.h"
#include "platform/ui/CButton.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class ImgOptDlgTest : public CommandFixture {
  protected:
    // Runs "Image Options..." with script acting on the dialog; answers
    // whether the dialog ended with "Ok".
    bool Run(const std::function<void(ImgOptDlg&)>& script) {
        // Stays -1 unless the scene-change post is found, so any other ending counts as not Ok.
        intptr_t result = -1;
        SetModalHook([&](CDialog& d) {
            auto& dlg = static_cast<ImgOptDlg&>(d);
            script(dlg);
            // The hook must return with the dialog closed; Cancel is the ending that writes
            // nothing, so an unfinished script still lets Command come back.
            if (dlg.IsModal()) Click(dlg, IDCANCEL);
        });
        // The result is seen through what the dialog posts at "Ok".
        posts.clear();
        Command(1, kEditImageOptions);
        // Cleared here because the hook captures this call's script by reference.
        SetModalHook(nullptr);
        for (const MSG& m : posts)
            if (m.message == WM_SCENE_CHANGED && m.wParam == 1) result = IDOK;
        return result == IDOK;
    }
    static void Click(ImgOptDlg& d, int id) { ::Click(*d.GetDlgItem(id)); }
    static std::string Text(const Wnd& w) { return w.GetWindowText(); }
    // Replaces the text of the resolution box in one edit, as pasted.
    static void TypeResolution(ImgOptDlg& d, const std::string& text) {
        // The resolution box is an editable combo box, and its line edit takes the typed text.
        QLineEdit* edit = static_cast<QComboBox*>(d.m_res.widget())->lineEdit();
        // Selecting everything first makes the single key press replace the whole text instead of
        // adding to the old value.
        edit->selectAll();
        QtKeyPress(edit, 0, Qt::NoModifier, QString::fromStdString(text));
    }
    // Moves a list's selection by steps (down when positive), as the arrow keys do.
    static void Pick(CComboBox& list, int steps) {
        // Each step is one arrow key, so the dialog reacts to every selection on the way, as it
        // would for a user.
        for (int i = 0; i < std::abs(steps); ++i) {
            QtKeyPress(list.widget(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    static std::string Selected(const CComboBox& list) {
        std::string s;
        list.GetLBText(list.GetCurSel(), s);
        return s;
    }
};

} // namespace

// A fixed 500 x 300 canvas in inches on a transparent background must show as such, and Cancel
// after changes must leave the scene untouched.
TEST_F(ImgOptDlgTest, OpensWithTheCanvasOfTheDocumentAndCancelWritesNothing) {
    KxScene& scene = Scene();
    scene.fixed = 1;
    scene.width = 500;
    scene.height = 300;
    scene.units = 1;
    scene.transparent = 1;
    scene.bkcolor = {80, 240, 120};
    EXPECT_FALSE(Run([&](ImgOptDlg& d) {
        EXPECT_EQ(Text(d), "Image Options");
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(ImgOptDlg::IDC_IMGOP_FIXED))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(Selected(d.m_units), "inches");
        EXPECT_EQ(Text(d.m_wlabel), "Width, inches:");
        EXPECT_EQ(Text(d.m_hlabel), "Height, inches:");
        // 500 pixels at the 72 dpi shown are 6.944 inches, shown as 6.94; 300 / 72 = 4.1667 is
        // shown as 4.17.
        EXPECT_EQ(Text(d.m_width), "6.94");
        EXPECT_EQ(Text(d.m_height), "4.17");
        EXPECT_EQ(Text(d.m_res), "72 dpi");
        EXPECT_EQ(Selected(d.m_back), "Transparent");
        // The colour button holds the scene's colour even while the background is transparent, but
        // stays disabled.
        EXPECT_EQ(d.cbtn.color, (HlsColor{80, 240, 120}));
        EXPECT_FALSE(d.cbtn.enabled);
        EXPECT_FALSE(d.m_clabel.IsWindowEnabled());
        EXPECT_TRUE(d.m_width.IsWindowEnabled());
        EXPECT_FALSE(d.m_btn.IsWindowVisible());
        // The colour button sits exactly over the hidden placeholder's rectangle.
        CRect placeholder, button;
        d.m_btn.GetWindowRect(&placeholder);
        d.cbtn.GetWindowRect(&button);
        EXPECT_EQ(button, placeholder);
        // Clearing "Fixed Canvas:" disables the size; Cancel keeps the document.
        Click(d, ImgOptDlg::IDC_IMGOP_FIXED);
        EXPECT_FALSE(d.m_width.IsWindowEnabled());
        EXPECT_FALSE(d.m_hlabel.IsWindowEnabled());
        // One step down leaves "Transparent", and that enables the colour button.
        Pick(d.m_back, 1);
        EXPECT_TRUE(d.cbtn.enabled);
    }));
    // Neither the cleared check box nor the new background was written.
    EXPECT_EQ(scene.fixed, 1u);
    EXPECT_EQ(scene.transparent, 1u);
    EXPECT_EQ(scene.width, 500);
}

TEST_F(ImgOptDlgTest, OkWritesSizeUnitsResolutionAndBackground) {
    KxScene& scene = Scene();
    ASSERT_TRUE(Run([&](ImgOptDlg& d) {
        Click(d, ImgOptDlg::IDC_IMGOP_FIXED);
        // One step down from the first unit gives inches, and the shown size is converted at once.
        Pick(d.m_units, 1);
        EXPECT_EQ(Text(d.m_wlabel), "Width, inches:");
        EXPECT_EQ(Text(d.m_width), "11.11"); // 800 pixels at 72 dpi
        TypeResolution(d, "100");
        EXPECT_EQ(d.resolution, 100);
        ::Type(d.m_width, "1,5"); // the ',' ends the number
        ::Type(d.m_height, "2.5");
        Pick(d.m_back, 1); // "White"
        Click(d, IDOK);
    }));
    EXPECT_EQ(scene.fixed, 1u);
    // 1 inch at 100 dpi is 100 pixels; 2.5 inches give 250.
    EXPECT_EQ(scene.width, 100);
    EXPECT_EQ(scene.height, 250);
    EXPECT_EQ(scene.units, 1u);
    EXPECT_EQ(scene.dpi, 100u);
    EXPECT_EQ(scene.transparent, 0u);
    EXPECT_EQ(scene.bkcolor, (HlsColor{0, 0, 240}));
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().message, WM_SCENE_CHANGED);

    // Black is kept as a colour; the size follows the figures shown in
    // centimetres and comes back rounded up in pixels.
    scene.width = 500;
    // Units 2 are centimetres: 500 pixels at the 100 dpi kept from the first run are 5 inches,
    // that is 12.70 cm.
    scene.units = 2;
    ASSERT_TRUE(Run([&](ImgOptDlg& d) {
        EXPECT_EQ(Selected(d.m_back), "Solid Color");
        EXPECT_EQ(Text(d.m_width), "12.70");
        // Two steps up reach pixels, where the width shows the stored 500 exactly.
        Pick(d.m_units, -2);
        EXPECT_EQ(Text(d.m_width), "500");
        Pick(d.m_res, 2); // nothing is selected in the list: "72 dpi", then "150 dpi"
        EXPECT_EQ(d.resolution, 150);
        // Two steps down from "Solid Color" reach "Black", which is stored as an all-zero colour
        // rather than as transparency.
        Pick(d.m_back, 2);
        EXPECT_EQ(Selected(d.m_back), "Black");
        Click(d, IDOK);
    }));
    // Pixels need no conversion, so the width comes back as stored.
    EXPECT_EQ(scene.width, 500);
    EXPECT_EQ(scene.units, 0u);
    EXPECT_EQ(scene.dpi, 150u);
    EXPECT_EQ(scene.bkcolor, (HlsColor{0, 0, 0}));
}

// Each case starts from the same unfixed, transparent, white 800 x 600 scene and asks for a fixed
// canvas on black; a refused case must leave every field as it was.
TEST_F(ImgOptDlgTest, BadInputIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        // The resolution the scene holds before the dialog opens.
        uint32_t storedDpi;
        const char* typedDpi; // null: not typed
        const char* width;
        const char* height;
        // Queued into answers for the one question a case may raise.
        int answer; // to a question
        // The texts of all message boxes shown, in order.
        std::vector<std::string> messages;
        bool ok;
    } cases[] = {
        {"stored resolution out of range", 5, nullptr, "800", "600", IDOK,
         {"Resolution should be a value between 10 and 10000 dpi (dots per inch)"}, false},
        {"typed resolutions out of range are ignored", 300, "5", "800", "600", IDOK, {}, true},
        {"typed 20000", 300, "20000", "800", "600", IDOK, {}, true},
        {"the lowest resolution", 300, "10", "800", "600", IDOK, {}, true},
        {"width 0", 72, nullptr, "0", "600", IDOK, {"The image size is invalid"}, false},
        {"empty height", 72, nullptr, "800", "", IDOK, {"The image size is invalid"}, false},
        {"as tall as a canvas can be", 72, nullptr, "10", "65000", IDOK, {}, true},
        {"wider than a canvas can be", 72, nullptr, "65001", "10", IDOK,
         {"The image size is invalid: the width and the height can be at most 65000 pixels"}, false},
        {"large, Cancel", 72, nullptr, "10001", "10000", IDCANCEL,
         {"The image can be too large for raster export. Are you sure you wish to continue?"}, false},
        {"large, OK", 72, nullptr, "10001", "10000", IDOK,
         {"The image can be too large for raster export. Are you sure you wish to continue?"}, true},
        {"the largest without a question", 72, nullptr, "10000", "10000", IDOK, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KxScene& scene = Scene();
        scene.fixed = 0;
        scene.width = 800;
        scene.height = 600;
        scene.dpi = c.storedDpi;
        scene.transparent = 1;
        scene.bkcolor = {0, 0, 240};
        // Boxes and answers are reset so each case sees only its own messages.
        boxes.clear();
        answers = {c.answer};
        const bool ok = Run([&](ImgOptDlg& d) {
            Click(d, ImgOptDlg::IDC_IMGOP_FIXED);
            Pick(d.m_back, 3); // "Black"
            // Typed resolutions outside 10..10000 are dropped by the box, so Ok checks the stored
            // value instead.
            if (c.typedDpi) TypeResolution(d, c.typedDpi);
            ::Type(d.m_width, c.width);
            ::Type(d.m_height, c.height);
            Click(d, IDOK);
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(BoxTexts(), c.messages);
        // Only the typed "10" is in range and is written; typed 5 and 20000 leave the stored 300,
        // and untyped cases keep theirs, the refused 5 included.
        const uint32_t dpi = c.typedDpi && std::string(c.typedDpi) == "10" ? 10 : c.storedDpi;
        EXPECT_EQ(scene.dpi, dpi);
        // Fixed, transparency and colour are written all together or not at all.
        EXPECT_EQ(scene.fixed, c.ok ? 1u : 0u);
        EXPECT_EQ(scene.transparent, c.ok ? 0u : 1u);
        EXPECT_EQ(scene.bkcolor, (c.ok ? HlsColor{0, 0, 0} : HlsColor{0, 0, 240}));
        if (c.ok) {
            // The typed figures are pixels here, so an accepted width is written exactly as typed.
            EXPECT_EQ(scene.width, std::atoi(c.width));
        }
        else EXPECT_EQ(scene.width, 800);
    }
}

// A width under one pixel is refused even though rounding up would make it 1: 0.5 and 0.99 show
// the size message and write nothing, while 1.5 is rounded up to 2.
TEST_F(ImgOptDlgTest, ATypedSizeIsCheckedBeforeItIsRoundedUp) {
    struct Case {
        const char* width;
        std::vector<std::string> messages;
        int32_t written; // 800: nothing written
    } cases[] = {
        {"0.5", {"The image size is invalid"}, 800},
        {"0.99", {"The image size is invalid"}, 800},
        {"1", {}, 1},
        {"1.5", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        KxScene& scene = Scene();
        scene.fixed = 1;
        scene.width = 800;
        scene.height = 600;
        scene.dpi = 72;
        boxes.clear();
        // Run's result is not checked; the scene's width shows whether Ok wrote anything.
        Run([&](ImgOptDlg& d) {
            ::Type(d.m_width, c.width);
            ::Click(*d.GetDlgItem(IDOK));
        });
        EXPECT_EQ(BoxTexts(), c.messages);
        EXPECT_EQ(scene.width, c.written);
        // The height, not typed, is never changed.
        EXPECT_EQ(scene.height, 600);
    }
}
