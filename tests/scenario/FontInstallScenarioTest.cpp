/*
 * Runs the program three times over one piece of work and checks that installing a font changes
 * how none of it looks. The first run picks the "Monogram" template in the library dialog, adds a
 * text in the default font and saves. The second run installs Comfortaa through the Install Fonts
 * dialog and exits. The third run reopens the saved file. Picture captures the scene's export
 * render and Painted captures a window's paint, and both are compared pixel for pixel across the
 * runs. Handlers pushed onto modals and boxes answer the dialogs and message boxes the steps bring
 * up.
 */
#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/fonts/InstallFonts.h"
#include "app/templates/VmTmpLib.h"
#include "scene/KxText.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

// The picture as the scene renders it for export.
std::vector<uint32_t> Picture(KxScene& scene) {
    // Rendering at minus the export rectangle's top-left puts its corner at the image origin: a
    // rectangle (10,20)-(110,70) gives a 100 by 50 image.
    const CRect r = scene.GetExportRect(1);
    SImage img;
    img.Create(r.Width(), r.Height());
    scene.ExportRender(img, -r.TopLeft(), 1);
    // The pixel count is formed in size_t, and the copied vector compares with == across runs.
    return std::vector<uint32_t>(img.buf, img.buf + size_t(img.w) * size_t(img.h));
}

// A window as painted now.
QImage Painted(Wnd& w) {
    // Repainting first makes the backing hold the window as it is now; copy() is deep, so later
    // painting leaves the capture alone.
    w.RedrawWindow();
    return w.backing().copy();
}

} // namespace

// A user saves work with texts in the default font and in library fonts,
// installs a font, and starts again: the work and the interface look the
// same as before the font came.
TEST_F(ScenarioTest, AnInstalledFontChangesNeitherSavedWorkNorTheInterface) {
    QImage category, categoryAgain; // a category button of the template library, in its face
    std::vector<uint32_t> saved;
    QImage help; // the main window's "Help" button, in the captions' face
    {
        SCOPED_TRACE("a template with texts in library fonts, and a new text in the default font, saved");
        // This handler answers the library dialog shown at start: it captures a category button
        // before any font is installed, then clicks the cell of every entry named Monogram, taking
        // the entry index as the cell index.
        modals.push_back([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            category = Painted(*lib->GetDlgItem(IDC_TMP_CAT1));
            const auto& entries = lib->view.tmp.entries;
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i]->name == "Monogram") QtClick(lib->view, Centre(lib->view.CellRect(i)));
        });
        Start();
        ExpectAllAnswered();
        ASSERT_EQ(scene().name, "Monogram");
        std::vector<std::string> fonts;
        for (KxObj* o : scene().objs)
            if (auto* t = dynamic_cast<KxText*>(o)) fonts.push_back(t->font);
        // The template's two texts, in scene order, use library fonts.
        ASSERT_EQ(fonts, (std::vector<std::string>{"Linux Libertine O Bold", "Lato Black"}));

        ASSERT_TRUE(Menu(1, 1)); // "New Text..."
        StyleDlg* d = ActiveStyleDlg();
        ASSERT_NE(d, nullptr);
        // Closing the style dialog keeps the new text, appended last to the scene's objects.
        Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        auto* added = dynamic_cast<KxText*>(scene().objs.back());
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->font, "Blue Highway Regular");

        // The file answer is queued before the menu command that asks for it.
        AnswerFile("work.vumo", false);
        ASSERT_TRUE(Menu(0, 5));
        ExpectAllAnswered();
        // These captures of the saved work and the Help button are the baseline for the third run.
        saved = Picture(scene());
        help = Painted(main().bbar[2]);
    }
    {
        SCOPED_TRACE("Text > Install Fonts...: a family picked in the list and installed");
        ASSERT_TRUE(main().tedit.btn[5].IsWindowVisible()) << "the new text is selected";
        QtClick(main().tedit.btn[5], CPoint(30, 15));
        SMenu* menu = main().tedit.menu.get();
        ASSERT_TRUE(menu && menu->open);
        MenuButton* install = menu->GetItem(3);
        ASSERT_NE(install, nullptr);
        std::string message;
        modals.push_back([&](CDialog& dlg) {
            auto* d = dynamic_cast<InstallFonts*>(&dlg);
            ASSERT_NE(d, nullptr) << dlg.GetWindowText();
            // The selection is moved with Down keys from the top, as a user would. The check of
            // picked catches a list that did not start at index 0.
            const int at = d->m_wf.FindStringExact(-1, "Comfortaa");
            ASSERT_GE(at, 0);
            for (int n = 0; n < at; ++n)
                Key(d->m_wf, Qt::Key_Down);
            std::string picked;
            d->m_wf.GetText(d->m_wf.GetCurSel(), picked);
            EXPECT_EQ(picked, "Comfortaa");
            // The box handler is pushed before Install is clicked so it is ready for the
            // confirmation, and answers OK.
            boxes.push_back([&](const MessageBoxCall& c) {
                message = c.text;
                return IDOK;
            });
            Click(*d->GetDlgItem(IDC_FINST_INSTALL));
            Click(*d->GetDlgItem(IDCANCEL));
        });
        QtPress(*install, CPoint(40, 10));
        ExpectAllAnswered();
        EXPECT_EQ(message, "The font Comfortaa has been installed successfully");
        EXPECT_TRUE(FtLib::IsFont("Comfortaa Regular"));
        // The open work is compared at once, before any restart.
        EXPECT_TRUE(Picture(scene()) == saved) << "the open work looks the same at once";

        ASSERT_TRUE(Menu(0, 13)); // "Exit"
        ExpectAllAnswered();
        ASSERT_FALSE(main().IsWindowAlive());
        // End() gives the finished run's result, expected 0.
        EXPECT_EQ(End(), 0);
    }
    {
        SCOPED_TRACE("a new start loads the installed font; the saved work reopened looks the same");
        // On the second start, Load in the library dialog opens work.vumo, the file answered just
        // below.
        modals.push_back([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            categoryAgain = Painted(*lib->GetDlgItem(IDC_TMP_CAT1));
            Click(*lib->GetDlgItem(IDC_TMP_LOAD));
        });
        AnswerFile("work.vumo", true);
        Start();
        ExpectAllAnswered();
        EXPECT_TRUE(FtLib::IsFont("Comfortaa Regular"));
        // The title names the reopened file.
        EXPECT_EQ(main().GetWindowText(), "Vumo Zore Vovazuve: work");
        EXPECT_TRUE(Picture(scene()) == saved) << "the saved work renders pixel for pixel as before";
        EXPECT_TRUE(Painted(main().bbar[2]) == help) << "the interface's captions keep their face";
        EXPECT_TRUE(categoryAgain == category) << "the template categories keep their face";
    }
}
