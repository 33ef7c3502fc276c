#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "app/templates/VmTmpLib.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "platform/ui/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The template the user picks from the free templates.
constexpr const char* kPickedName = "Monogram";

// The grid cell of the template named name, or -1.
int CellOf(const VmTmpLib& lib, const std::string& name) {
    const auto& entries = lib.view.tmp.entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name == name) return static_cast<int>(i);
    return -1;
}

// Every colour of an object's styles.
std::vector<HlsColor> Colours(KxObj& o) {
    ColorList list;
    o.CollectColors(list, 0);
    std::vector<HlsColor> out;
    for (const HlsColor* c : list) out.push_back(*c);
    return out;
}

// The window's frame in screen coordinates.
CRect WindowRect(const Wnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

} // namespace

TEST_F(ScenarioTest, AUserMakesALogoFromATemplateAndKeepsItsWork) {
    {
        SCOPED_TRACE("the template library comes up after the start and a click loads a template");
        std::string caption;
        modals.push_back([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            caption = lib->GetWindowText();
            EXPECT_TRUE(lib->IsWindowVisible());
            EXPECT_EQ(Wnd::GetActiveWindow(), lib) << "the library has the keyboard";
            EXPECT_FALSE(main().IsWindowEnabled()) << "the main window waits behind it";
            EXPECT_TRUE(main().widget()->isMaximized());
            // Centred on the screen (up to its frame), inside it.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            const CRect r = WindowRect(*lib);
            const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
            EXPECT_LE(std::abs((r.left + r.right) / 2 - screen.center().x()), frame);
            EXPECT_LE(std::abs((r.top + r.bottom) / 2 - screen.center().y()), frame);
            EXPECT_GE(r.left, screen.left());
            EXPECT_GE(r.top, screen.top());
            EXPECT_LE(r.right, screen.right() + 1);
            EXPECT_LE(r.bottom, screen.bottom() + 1);
            const int cell = CellOf(*lib, kPickedName);
            ASSERT_GE(cell, 0);
            QtClick(lib->view, Centre(lib->view.CellRect(static_cast<size_t>(cell))));
            EXPECT_FALSE(lib->IsWindowVisible()) << "a click on a template ends the library";
        });
        Start();
        ExpectAllAnswered();
        EXPECT_EQ(caption, "Vumo Zore Vovazuve: Templates");
        EXPECT_TRUE(main().IsWindowEnabled());
        EXPECT_EQ(scene().name, kPickedName);
        EXPECT_EQ(scene().objs.size(), 5u);
        EXPECT_EQ(scene().IsModified(), 0);
        EXPECT_EQ(main().GetWindowText(), "Vumo Zore Vovazuve: New Project");
    }
    {
        SCOPED_TRACE("a double-click on a text opens its style page, where it is retyped");
        auto* letters = dynamic_cast<KxText*>(scene().objs[3]);
        ASSERT_NE(letters, nullptr);
        ASSERT_EQ(letters->text, "JD");
        const CPoint at = OnCanvas(*letters);
        UserMouse(main().view, QEvent::MouseButtonPress, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonDblClick, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        EXPECT_EQ(letters->selected, 1u);
        StyleDlg* d = ActiveStyleDlg();
        ASSERT_NE(d, nullptr) << "the style dialog is the active window";
        EXPECT_EQ(d->cur, &d->text);
        auto* field = dynamic_cast<FcEditLine*>(d->text.FindCtrl("text"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->edit.GetWindowText(), "JD");
        Type(field->edit, "AZ");
        EXPECT_EQ(letters->text, "AZ");
        Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        EXPECT_EQ(ActiveStyleDlg(), nullptr);
        EXPECT_EQ(letters->text, "AZ") << "Close keeps the edit";

        SCOPED_TRACE("the edit tool window's Text menu gives it another font");
        ASSERT_TRUE(main().tedit.btn[5].IsWindowVisible());
        QtClick(main().tedit.btn[5], CPoint(30, 15));
        SMenu* menu = main().tedit.menu.get();
        ASSERT_TRUE(menu && menu->open);
        MenuButton* fonts = menu->GetItem(2);
        ASSERT_NE(fonts, nullptr);
        ASSERT_EQ(fonts->kind, MenuButton::kFontList);
        // The third face of the list.
        const std::string face = FtLib::GetFontName(2);
        ASSERT_NE(face, letters->font);
        const CPoint row(40, 2 * fonts->rowh + fonts->rowh / 2);
        QtMouseAt(*fonts, QEvent::MouseMove, ScreenPoint(*fonts, row));
        QtMouseAt(*fonts, QEvent::MouseButtonPress, ScreenPoint(*fonts, row), Qt::LeftButton);
        QtMouseAt(*fonts, QEvent::MouseButtonRelease, ScreenPoint(*fonts, row));
        EXPECT_EQ(letters->font, face);
        // The menu's "Close" ends it.
        if (main().tedit.menu && main().tedit.menu->open) {
            MenuButton* close = main().tedit.menu->GetItem(4);
            ASSERT_NE(close, nullptr);
            QtPress(*close, CPoint(40, 10));
        }
        EXPECT_FALSE(main().tedit.menu && main().tedit.menu->open);
        EXPECT_EQ(letters->font, face);
        EXPECT_EQ(letters->text, "AZ");
    }
    {
        SCOPED_TRACE("a shape from the objects library, moved with the mouse, styled from the styles library");
        // A click on the pasteboard beside the page clears the selection.
        UserMouse(main().view, QEvent::MouseButtonPress, 3, 3);
        UserMouse(main().view, QEvent::MouseButtonRelease, 3, 3);
        ASSERT_EQ(scene().CountSel(KXT_SHAPE) + scene().CountSel(KXT_TEXT), 0);
        const size_t before = scene().objs.size();
        ObjLibCtrl& shapes = main().tobjs.libctrl;
        QtClick(shapes, CPoint(25, 25));
        ASSERT_EQ(scene().objs.size(), before + 1);
        auto* shape = dynamic_cast<KxShape*>(scene().objs.back());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->selected, 1u);
        // Painted, then dragged by 40, 30 view pixels.
        PumpMessages();
        main().view.RedrawWindow();
        const CRect was = shape->GetRect(1);
        QtDrag(main().view, OnCanvas(*shape), {CSize(20, 15), CSize(20, 15)});
        main().view.RedrawWindow();
        EXPECT_EQ(shape->GetRect(1), was + CPoint(40, 30));

        StyleLibCtrl& styles = main().tstyles.stylelib;
        ASSERT_GT(styles.columns, 1);
        ASSERT_GT(styles.rows, 1);
        std::unique_ptr<KxShape> sample(StBase::stlib.MakeVariant(styles.entry, 1, 1, styles.columns, styles.rows));
        ASSERT_NE(sample, nullptr);
        ASSERT_NE(Colours(*shape), Colours(*sample));
        QtClick(styles, Centre(styles.CellRect(1, 1)));
        EXPECT_EQ(Colours(*shape), Colours(*sample));
        EXPECT_EQ(shape->outshad.enable, sample->outshad.enable);
        EXPECT_EQ(shape->stroke.enable, sample->stroke.enable);
    }
    {
        SCOPED_TRACE("Exit with unsaved work asks first; Cancel keeps the program and the work");
        ASSERT_NE(scene().IsModified(), 0);
        KxSceneHolder work;
        work.CopyFrom(scene());
        std::string asked;
        boxes.push_back([&](const MessageBoxCall& c) {
            asked = c.text;
            EXPECT_EQ(c.type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
            return IDCANCEL;
        });
        ASSERT_TRUE(Menu(0, 13));
        ExpectAllAnswered();
        EXPECT_EQ(asked, "Vumo Project file was not saved. Would you like to save changes?");
        EXPECT_TRUE(main().IsWindowAlive());
        EXPECT_TRUE(main().IsWindowVisible());
        EXPECT_TRUE(scene().IsEqual(&work)) << "nothing of the work is lost";
        EXPECT_NE(scene().IsModified(), 0);
    }
}
