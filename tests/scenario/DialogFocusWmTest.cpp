#include "scenario/ScenarioFixture.h"

#include "app/JpegParams.h"
#include "app/MenuCommands.h"
#include "app/StyleDlgCancel.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/dialogs/StyleDlg.h"
#include "app/fonts/InstallFonts.h"
#include "app/print/PrintDlg2.h"
#include "controls/ColorBar.h"
#include "controls/GradName.h"
#include "controls/GradientBar.h"
#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"
#include "platform/ui/CButton.h"
#include "scenario/XServerInput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Every dialog driven by the X server's own keyboard (xdotool) under a
// window manager: each Tab shows where the focus went, the control it
// reached lies in the visible part of its page, and the focused push button
// is the default one, which Enter presses.
class DialogFocusWmTest : public ScenarioTest {
  protected:
    void SetUp() override {
        if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
        ScenarioTest::SetUp();
        // The caret stays shown: only the focus changes the pixels.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        StartOnATemplate();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        QApplication::setCursorFlashTime(flashTime);
        ScenarioTest::TearDown();
    }

    // Keys typed on the X server's keyboard (xdotool key names) while the
    // program goes on handling its events.
    static void XKeys(const QStringList& keys) { XDo(QStringList{QStringLiteral("key")} + keys, 150); }
    static void XKey(const char* key) { XKeys({QString::fromLatin1(key)}); }

    // The dialog as the X server shows it.
    static QImage Shot(const Wnd& dlg) {
        QWidget* w = dlg.widget();
        return w->screen()->grabWindow(w->winId()).toImage();
    }
    // Whether the dialog on the screen comes to differ from before (within
    // two seconds).
    static bool Changes(const Wnd& dlg, const QImage& before) {
        QDeadlineTimer deadline(2000);
        while (Shot(dlg) == before) {
            if (deadline.hasExpired()) return false;
            Settle(20);
        }
        return true;
    }
    static std::string Named(const Wnd* w) {
        if (!w) return "nothing";
        return "control " + std::to_string(w->GetDlgCtrlID()) + " \"" + w->GetWindowText() + "\"";
    }
    // Whether w lies inside the client area of each window above it up to
    // dlg.
    static bool InView(const Wnd& w, const Wnd& dlg) {
        CRect r;
        w.GetWindowRect(&r);
        for (const Wnd* up = w.GetParent(); up; up = up->GetParent()) {
            CRect client;
            up->GetClientRect(&client);
            up->ClientToScreen(&client);
            if (r.left < client.left || r.top < client.top || r.right > client.right ||
                r.bottom > client.bottom)
                return false;
            if (up == &dlg) return true;
        }
        return false;
    }
    static bool Inside(const Wnd* w, const Wnd& dlg) {
        while (w && w != &dlg)
            w = w->GetParent();
        return w == &dlg;
    }
    static std::vector<QPushButton*> PushButtons(const Wnd& parent) {
        std::vector<QPushButton*> out;
        for (const Wnd* c : parent.children()) {
            std::vector<QPushButton*> more = PushButtons(*c);
            out.insert(out.end(), more.begin(), more.end());
            if (auto* b = dynamic_cast<const CButton*>(c) ? qobject_cast<QPushButton*>(c->widget()) : nullptr)
                out.push_back(b);
        }
        return out;
    }
    // The push buttons of dlg that show the default frame.
    static std::vector<QPushButton*> Defaults(const Wnd& dlg) {
        std::vector<QPushButton*> out;
        for (QPushButton* b : PushButtons(dlg))
            if (b->isDefault()) out.push_back(b);
        return out;
    }

    // Presses key count times; after each press the focus is a control of
    // dlg in view and the dialog on the screen changed.
    static void Walk(const Wnd& dlg, const char* key, int count) {
        for (int n = 0; n < count; ++n) {
            const QImage before = Shot(dlg);
            const Wnd* was = Wnd::GetFocus();
            XKey(key);
            const Wnd* now = Wnd::GetFocus();
            SCOPED_TRACE(std::string(key) + " " + std::to_string(n) + " from " + Named(was) + " onto " +
                         Named(now));
            ASSERT_TRUE(Inside(now, dlg));
            EXPECT_NE(now, was);
            EXPECT_TRUE(InView(*now, dlg)) << "the focused control is in view";
            EXPECT_TRUE(Changes(dlg, before)) << "the focus shows";
        }
    }
    // The number of tab stops of dlg.
    static int TabStops(const CDialog& dlg) {
        int n = 0;
        const Wnd* first = dlg.GetNextDlgTabItem(nullptr);
        for (const Wnd* w = first; w && (n == 0 || w != first); w = dlg.GetNextDlgTabItem(w))
            ++n;
        return n;
    }
    // Whether the dialog on the screen comes to look as before (within two
    // seconds).
    static bool LooksAsBefore(const Wnd& dlg, const QImage& before) {
        QDeadlineTimer deadline(2000);
        while (Shot(dlg) != before) {
            if (deadline.hasExpired()) return false;
            Settle(20);
        }
        return true;
    }
    // Whether the focus is marked already: Tab and Shift+Tab, after which
    // it shows, bring it back to its control and leave the dialog on the
    // screen as it was.
    static bool MarkedAlready(const Wnd& dlg) {
        const Wnd* at = Wnd::GetFocus();
        const QImage before = Shot(dlg);
        XKey("Tab");
        XKey("shift+Tab");
        EXPECT_EQ(Wnd::GetFocus(), at) << "back on " << Named(at);
        return LooksAsBefore(dlg, before);
    }
    // Tab until the focus is on control id (at most 40 presses).
    static bool TabTo(const Wnd& dlg, int id) {
        for (int n = 0; n < 40; ++n) {
            if (Wnd::GetFocus() && Wnd::GetFocus() == dlg.GetDlgItem(id)) return true;
            XKey("Tab");
        }
        return false;
    }

    int flashTime = 0;
};

struct ModalCase {
    const char* name;
    // Opens the dialog; answers how it ended. folder: the user's folder.
    std::function<intptr_t(MainWnd&, const std::filesystem::path& folder)> open;
    bool printer = false; // the dialog prints to a PDF file in the user's folder
};

constexpr const char* kPdf = "focus.pdf";

class DialogFocusCases : public DialogFocusWmTest, public testing::WithParamInterface<ModalCase> {};

GradDef TwoStops() {
    GradDef g;
    AddGradientStop(g, 0, 1, {0, 240, 120});
    AddGradientStop(g, 1, 1, {160, 240, 120});
    return g;
}

using Folder = const std::filesystem::path&;

const ModalCase kModals[] = {
    {"ImageOptions", [](MainWnd& mw, Folder) { return ImgOptDlg(&mw).DoModal(); }},
    {"JpegParameters", [](MainWnd& mw, Folder) { return JpegParams(&mw).DoModal(); }},
    {"GradientTool",
     [](MainWnd& mw, Folder) {
         GradDef g = TwoStops();
         return GradientBar(&mw).Edit(&g, &mw);
     }},
    {"SelectColor",
     [](MainWnd& mw, Folder) {
         HlsColor c{40, 200, 120};
         return ColorBar(&mw).Edit(&c, nullptr);
     }},
    {"StyleName",
     [](MainWnd& mw, Folder) { return GradName(&mw, "Save As Style Template", "Style Name:").DoModal(); }},
    {"InstallFonts", [](MainWnd& mw, Folder) { return RunInstallFonts(&mw); }},
    {"PrintImage",
     [](MainWnd& mw, Folder folder) -> intptr_t {
         PrintDlg2(&mw).Print(&mw, StBase::gscene);
         return std::filesystem::exists(folder / kPdf) ? PrintDlg2::IDC_PRINT : IDCANCEL;
     },
     true},
};

} // namespace

// Tab round the whole dialog and two Shift+Tabs back; then Tab onto
// "Cancel", which becomes the default button, and Enter presses it.
TEST_P(DialogFocusCases, EveryTabShowsTheFocusAndEnterPressesTheFocusedCancel) {
    bool ran = false;
    modals.push_back([&](CDialog& d) {
        ran = true;
        Ending end(d, IDOK);
        ASSERT_TRUE(Activated(d));
        Settle(200);
        const int stops = TabStops(d);
        ASSERT_GE(stops, 3);
        Walk(d, "Tab", stops);
        Walk(d, "shift+Tab", 2);
        ASSERT_TRUE(TabTo(d, IDCANCEL));
        const std::vector<QPushButton*> defaults = Defaults(d);
        ASSERT_EQ(defaults.size(), 1u);
        EXPECT_EQ(defaults[0], d.GetDlgItem(IDCANCEL)->widget()) << "the default frame is on Cancel";
        XKey("Return");
    });
    if (GetParam().printer)
        printDialogs.push_back([this](PrintDialogCall& c) {
            c.target.kind = PrinterTarget::Pdf;
            c.target.pdfPath = (files / kPdf).string();
            return true;
        });
    EXPECT_EQ(GetParam().open(main(), files), IDCANCEL);
    EXPECT_TRUE(ran);
    ExpectAllAnswered();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFocusCases, testing::ValuesIn(kModals),
                         [](const testing::TestParamInfo<ModalCase>& i) {
                             return std::string(i.param.name);
                         });

// With the focus off the push buttons, the template's default button has
// the frame again.
TEST_F(DialogFocusWmTest, TheDefaultFrameComesBackToOkWhenTheFocusLeavesTheButtons) {
    modals.push_back([&](CDialog& d) {
        Ending end(d, IDCANCEL);
        ASSERT_TRUE(Activated(d));
        ASSERT_TRUE(TabTo(d, IDCANCEL));
        XKey("Tab");
        ASSERT_EQ(Wnd::GetFocus(), d.GetDlgItem(ImgOptDlg::IDC_IMGOP_FIXED));
        const std::vector<QPushButton*> defaults = Defaults(d);
        ASSERT_EQ(defaults.size(), 1u);
        EXPECT_EQ(defaults[0], d.GetDlgItem(IDOK)->widget());
    });
    ImgOptDlg(&main()).DoModal();
    ExpectAllAnswered();
}

// Select Color opens with the red field's text selected: typing replaces it.
// "Ok" shows the default frame that Enter presses.
TEST_F(DialogFocusWmTest, SelectColorOpensOnTheRedFieldSelectedAndEnterPressesTheFramedOk) {
    modals.push_back([&](CDialog& d) {
        Ending end(d, IDCANCEL);
        ASSERT_TRUE(Activated(d));
        Settle(200);
        ASSERT_EQ(Wnd::GetFocus(), d.GetDlgItem(ColorBar::IDC_RED));
        EXPECT_EQ(Defaults(d), std::vector<QPushButton*>{
                                   qobject_cast<QPushButton*>(d.GetDlgItem(ColorBar::IDC_OK)->widget())});
        XKeys({QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5")});
        EXPECT_EQ(d.GetDlgItem(ColorBar::IDC_RED)->GetWindowText(), "255");
        XKey("Return");
    });
    HlsColor c{40, 200, 120};
    EXPECT_EQ(ColorBar(&main()).Edit(&c, nullptr), IDOK);
    ExpectAllAnswered();
}

namespace {

struct FirstKeyCase {
    const char* name;
    std::function<intptr_t(MainWnd&)> open;
    QStringList keys; // keys that change a value where the focus is
    std::function<void(CDialog&)> changed;
};

class FirstKeyShowsTheFocus : public DialogFocusWmTest, public testing::WithParamInterface<FirstKeyCase> {};

const FirstKeyCase kFirstKeys[] = {
    {"ImageOptionsFixedCanvas",
     [](MainWnd& mw) { return ImgOptDlg(&mw).DoModal(); },
     {QStringLiteral("space")},
     [](CDialog& d) {
         const int checked = static_cast<CButton*>(d.GetDlgItem(ImgOptDlg::IDC_IMGOP_FIXED))->GetCheck();
         EXPECT_EQ(checked, StBase::gscene->fixed ? BST_UNCHECKED : BST_CHECKED) << "Space turned it";
     }},
    {"JpegQuality",
     [](MainWnd& mw) { return JpegParams(&mw).DoModal(); },
     {QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left")},
     [](CDialog& d) { EXPECT_EQ(d.GetDlgItem(IDC_JPEG_LABEL)->GetWindowText(), "Jpeg Quality: 92%"); }},
    {"GradientPreset",
     [](MainWnd& mw) {
         GradDef g = TwoStops();
         return GradientBar(&mw).Edit(&g, &mw);
     },
     {QStringLiteral("Up")},
     [](CDialog& d) {
         auto& bar = static_cast<GradientBar&>(d);
         EXPECT_EQ(bar.m_presets.GetCurSel(), bar.m_presets.GetCount() - 2) << "the last preset chosen";
     }},
};

} // namespace

// A dialog opened with the pointer shows where the focus is from the first
// key that changes a value there.
TEST_P(FirstKeyShowsTheFocus, TheFirstKeyShowsTheFocus) {
    modals.push_back([&](CDialog& d) {
        Ending end(d, IDCANCEL);
        ASSERT_TRUE(Activated(d));
        Settle(200);
        XKeys(GetParam().keys);
        GetParam().changed(d);
        EXPECT_TRUE(MarkedAlready(d)) << "the focus shows";
    });
    EXPECT_EQ(GetParam().open(main()), IDCANCEL);
    ExpectAllAnswered();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FirstKeyShowsTheFocus, testing::ValuesIn(kFirstKeys),
                         [](const testing::TestParamInfo<FirstKeyCase>& i) {
                             return std::string(i.param.name);
                         });

// Select Color, opened with the pointer from the Gradient Tool and closed
// with Enter, gives the keyboard back to the Gradient Tool with its focus
// shown.
TEST_F(DialogFocusWmTest, ClosedByEnterSelectColorLeavesTheFocusShownInTheGradientTool) {
    bool picked = false;
    modals.push_back([&](CDialog& d) {
        Ending end(d, IDCANCEL);
        ASSERT_TRUE(Activated(d));
        Settle(200);
        const Wnd* focus = Wnd::GetFocus();
        ASSERT_TRUE(Inside(focus, d));
        CRect button;
        static_cast<GradientBar&>(d).cbtn.GetWindowRect(&button);
        XClick(Centre(button));
        ASSERT_TRUE(picked) << "Select Color came";
        ASSERT_TRUE(Activated(d));
        EXPECT_EQ(Wnd::GetFocus(), focus);
        EXPECT_TRUE(MarkedAlready(d)) << "the focus shows";
    });
    modals.push_back([&](CDialog& d) {
        picked = true;
        Ending end(d, IDCANCEL);
        ASSERT_TRUE(Activated(d));
        Settle(200);
        XKey("Return");
    });
    GradDef g = TwoStops();
    EXPECT_EQ(GradientBar(&main()).Edit(&g, &main()), IDCANCEL);
    ExpectAllAnswered();
}

// The style dialog opened by Ctrl+S shows its focus on the page list at
// once; opened from a menu with the pointer, from the first key, which
// turns the page.
TEST_F(DialogFocusWmTest, TheStyleDialogShowsItsFocusFromCtrlSOrFromTheFirstKey) {
    ASSERT_NE(ClickLastText(), nullptr) << "the template has a text";
    XKey("ctrl+s");
    StyleDlg* d = ActiveStyleDlg();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Activated(*d));
    Settle(200);
    ASSERT_EQ(Wnd::GetFocus(), &d->m_combo);
    EXPECT_TRUE(MarkedAlready(*d)) << "opened by a key";
    XKey("Escape");
    ASSERT_EQ(ActiveStyleDlg(), nullptr);

    ASSERT_TRUE(Menu(1, kEditNewText));
    Settle(300);
    d = ActiveStyleDlg();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Activated(*d));
    Settle(200);
    ASSERT_EQ(Wnd::GetFocus(), &d->m_combo);
    XKey("d");
    std::string page;
    d->m_combo.GetLBText(d->m_combo.GetCurSel(), page);
    EXPECT_EQ(page, "Drop Shadow");
    EXPECT_TRUE(MarkedAlready(*d)) << "the first key";
    XKey("Escape");
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
}

// The font list of Install Fonts, reached by Tab, is framed in the
// highlight colour as the fields are.
TEST_F(DialogFocusWmTest, TheFontListShowsItsFocusWithAFrame) {
    modals.push_back([&](CDialog& d) {
        Ending end(d, IDCANCEL);
        ASSERT_TRUE(Activated(d));
        Wnd* list = d.GetDlgItem(IDC_FINST_LIST);
        ASSERT_NE(list, nullptr);
        CRect r;
        list->GetWindowRect(&r);
        d.ScreenToClient(&r);
        const QRect area(r.left, r.top, r.Width(), r.Height());
        ASSERT_TRUE(TabTo(d, IDC_FINST_LIST));
        Settle(200);
        const QImage focused = Shot(d).copy(area);
        XKey("Tab");
        Settle(200);
        const QImage left = Shot(d).copy(area);
        // The pixels of the list that the focus changes clearly.
        int marked = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                const QRgb a = focused.pixel(x, y), b = left.pixel(x, y);
                marked += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) >
                          96;
            }
        EXPECT_GE(marked, area.width() + area.height()) << "a frame round the list";
    });
    RunInstallFonts(&main());
    ExpectAllAnswered();
}

namespace {

struct PageCase {
    const char* name;
    int page;        // index in the dialog's list
    const char* key; // a property set on the selection before the dialog opens
    PropValue value;
};

class StylePageFocus : public DialogFocusWmTest, public testing::WithParamInterface<PageCase> {
  protected:
    // The dialog on the template's text, on page.
    StyleDlg* OpenOnText(int page, const char* key, PropValue value) {
        if (!ClickLastText()) {
            ADD_FAILURE() << "the template has no text";
            return nullptr;
        }
        scene().SetProp(key, value);
        StyleDlg* d = StyleDialogByKey();
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        Key(d->m_combo, Qt::Key_Home);
        for (int n = 0; n < page; ++n)
            Key(d->m_combo, Qt::Key_Down);
        Settle(200);
        EXPECT_EQ(d->m_combo.GetCurSel(), page);
        return d;
    }
};

const PageCase kPages[] = {
    {"General", 0, "styles.general.blend", 0},
    {"TextWithWarp", 1, "text.warp0", 1},
    {"ShapeFillWithGradient", 2, "styles.gradient.fill", 1},
    {"GlossEnabled", 9, "styles.glitter.enable", 1},
};

} // namespace

// Tab round the whole dialog through a page taller than its view, and back
// with Shift+Tab: each control reached is scrolled into view and shows the
// focus.
TEST_P(StylePageFocus, TabScrollsThePageToEachControlAndShowsTheFocus) {
    StyleDlg* d = OpenOnText(GetParam().page, GetParam().key, GetParam().value);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Wnd::GetFocus(), &d->m_combo);
    const int stops = TabStops(*d);
    ASSERT_GE(stops, 4);
    Walk(*d, "Tab", stops);
    Walk(*d, "shift+Tab", stops);
    ASSERT_EQ(ActiveStyleDlg(), d);
    XKey("Escape");
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pages, StylePageFocus, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

// The arrow keys on a focused push button go to the button beside it and
// stay off the page.
TEST_F(DialogFocusWmTest, ArrowsOnAFocusedButtonStayOnTheButtons) {
    ASSERT_NE(ClickLastText(), nullptr) << "the template has a text";
    StyleDlg* d = StyleDialogByKey();
    ASSERT_NE(d, nullptr);
    Wnd* close = d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE);
    Wnd* cancel = d->GetDlgItem(StyleDlg::IDC_STYLE_CANCEL);
    ASSERT_TRUE(TabTo(*d, StyleDlg::IDC_STYLE_CANCEL));
    const struct {
        const char* key;
        Wnd* to;
    } steps[] = {{"Down", close}, {"Down", cancel}, {"Up", close}, {"Left", cancel}, {"Right", close}};
    for (const auto& s : steps) {
        XKey(s.key);
        EXPECT_EQ(Wnd::GetFocus(), s.to) << s.key << " onto " << Named(Wnd::GetFocus());
    }
    ASSERT_EQ(ActiveStyleDlg(), d);
    XKey("Escape");
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
}

// A resolution typed outside the accepted range is not taken: when the user
// leaves the field, by Tab, it shows the resolution in force again (20000
// passed through 2000 on the way), which Ok writes. A resolution taken
// stays, completed by the list's item.
TEST_F(DialogFocusWmTest, AResolutionNotTakenGivesWayToTheOneInForceWhenTheFieldIsLeft) {
    const struct {
        const char* typed;
        const char* shown;
        uint32_t written;
    } cases[] = {{"5", "150 dpi", 150}, {"20000", "2000 dpi", 2000}, {"300", "300 dpi", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        StBase::gscene->dpi = 150;
        modals.push_back([&](CDialog& d) {
            Ending end(d, IDCANCEL);
            ASSERT_TRUE(Activated(d));
            Settle(200);
            CComboBox& res = static_cast<ImgOptDlg&>(d).m_res;
            XClick(ScreenPoint(res, CPoint(10, res.widget()->height() / 2)));
            ASSERT_EQ(QApplication::focusWidget(), res.widget()) << "the click put the focus in the field";
            XDo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                 QStringLiteral("--"), QString::fromLatin1(c.typed)});
            XKey("Tab");
            EXPECT_NE(QApplication::focusWidget(), res.widget()) << "the field was left";
            EXPECT_EQ(res.GetWindowText(), c.shown);
            CRect ok;
            d.GetDlgItem(IDOK)->GetWindowRect(&ok);
            XClick(Centre(ok));
        });
        EXPECT_EQ(ImgOptDlg(&main()).DoModal(), IDOK);
        EXPECT_EQ(StBase::gscene->dpi, c.written);
        ExpectAllAnswered();
    }
}
