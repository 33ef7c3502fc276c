#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/fonts/InstallFonts.h"
#include "app/forms/FcControls.h"
#include "app/templates/VmTmpLib.h"
#include "controls/GradName.h"
#include "controls/GradientBar.h"
#include "graphics/GradDef.h"
#include "platform/core/Profile.h"
#include "platform/ui/BalloonTip.h"
#include "scenario/XServerInput.h"
#include "support/KeyAtFocus.h"
#include "scene/FtLib.h"
#include "scene/KxStyleLib.h"
#include "scene/KxText.h"
#include "scene/StBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <string>

namespace {

// A text written in its font's code page, as a user types into it on the
// canvas and in the style dialog's text box, pastes into that box, saves it
// and opens it again.
struct CodePageCase {
    const char* font;
    std::string typedOnCanvas; // the bytes " Łódź" typed at the end of the text become
    QString canvasNote;
    QString box;          // the box after "Café Łódź €5" is typed into it
    std::string boxBytes; // the text then
    QString boxNote;
    QString pasted;          // the box after " Żółw" is pasted at its end
    std::string pastedBytes; // the text then, also after saving and opening again
    QString pasteNote;       // the note, with the characters refused while it was up
};

// A working font the user installed in an earlier run with the charset
// "East Europe": its texts are written in code page 1250.
constexpr const char* kEastEurope = "DejaVu Sans Book";

// The note when characters the ANSI code page lacks (named by %1) were
// refused from a text in the interface's face.
QString AnsiNote(const QString& refused) {
    return QStringLiteral(
               "Cannot keep %1: the font \"Blue Highway Regular\" writes its text in the ANSI charset "
               "(code page 1252), which lacks them. Choose a font installed with a charset that has them.")
        .arg(refused);
}

// "Caf\u00E9 \u0141\u00F3d\u017A \u20AC5" typed into a text in that face: what it keeps.
const QString kAnsiTyped = QStringLiteral("Caf\u00E9 \u00F3d \u20AC5");
const std::string kAnsiBytes = "Caf\xE9 \xF3\x64 \x80\x35";

const CodePageCase kCases[] = {
    {"Blue Highway Regular", " \xF3\x64", AnsiNote(QStringLiteral("\u0141 \u017A")), kAnsiTyped, kAnsiBytes,
     AnsiNote(QStringLiteral("\u0141 \u017A")), kAnsiTyped, kAnsiBytes,
     AnsiNote(QStringLiteral("\u0141 \u017A \u017B \u0142"))},
    {kEastEurope, " \xA3\xF3\x64\x9F", QString(), QStringLiteral("Caf\u00E9 \u0141\u00F3d\u017A \u20AC5"),
     "Caf\xE9 \xA3\xF3\x64\x9F \x80\x35", QString(),
     QStringLiteral("Caf\u00E9 \u0141\u00F3d\u017A \u20AC5 \u017B\u00F3\u0142w"),
     "Caf\xE9 \xA3\xF3\x64\x9F \x80\x35 \xAF\xF3\xB3w", QString()},
};

// The note when characters the ANSI code page lacks (named by %1) were
// refused from a name.
QString NameNote(const QString& refused) {
    return QStringLiteral("Cannot keep %1: names are kept in the ANSI charset (code page 1252), which lacks %2.")
        .arg(refused, refused.contains(QLatin1Char(' ')) ? QStringLiteral("them") : QStringLiteral("it"));
}

// The fields that name something kept in a file in 8-bit characters: an
// object (the project), a saved style (the styles library) and a gradient
// preset (the presets file).
enum class NameField { ObjectId, StyleName, PresetName };

class TextCodePageWmTest : public ScenarioTest {
  protected:
    void SetUp() override {
        if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
        ScenarioTest::SetUp();
        // "DejaVu Sans" installed as an East European working font.
        ASSERT_TRUE(WriteProfileInt("wFonts", "num", 1));
        ASSERT_TRUE(WriteProfileString("wFont0", "font", "DejaVu Sans"));
        ASSERT_TRUE(WriteProfileInt("wFont0", "style", 0));
        ASSERT_TRUE(WriteProfileInt("wFont0", "cs1", 238));
        ASSERT_TRUE(WriteProfileInt("wFont0", "cs2", 1250));
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ScenarioTest::TearDown();
    }

    // A click of the X server's pointer on the pasteboard beside the page:
    // nothing is selected, and the canvas has the keyboard.
    void ClickPasteboard() { XClick(ScreenPoint(main().view, CPoint(3, 3))); }
    // The text selected alone by a click of the X server's pointer.
    void ClickText(const KxText& text) {
        ClickPasteboard();
        XClick(ScreenPoint(main().view, OnCanvas(text)));
    }
    // The style dialog opened on the text, the topmost object under its
    // middle, by a double-click of the X server's pointer, once the window
    // manager gave it the keyboard.
    StyleDlg* DoubleClick(const KxText& text) {
        ClickPasteboard();
        XDo(At(ScreenPoint(main().view, OnCanvas(text))) +
            QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                        QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        StyleDlg* d = ActiveStyleDlg();
        return d && Activated(*d) && d->cur == &d->text ? d : nullptr;
    }
    // Types each character of s where the keyboard goes, expected at w: a
    // key press and release that types it (the X server's keymap has none of
    // these letters, and a mapping made for a key comes too late for Qt).
    static void TypeAt(Wnd& w, const QString& s) {
        ASSERT_EQ(QApplication::focusWidget(), w.widget());
        for (char32_t c : s.toUcs4()) {
            ASSERT_TRUE(KeyAtFocus(0, Qt::NoModifier, QString::fromUcs4(&c, 1)));
            PumpMessages();
        }
    }
    // Pastes s at the end of the edit that has the keyboard.
    static void PasteAtEnd(const QString& s) {
        QGuiApplication::clipboard()->setText(s);
        XDo({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("ctrl+v")});
    }
    static FcEditLine& TextBox(StyleDlg& d) { return dynamic_cast<FcEditLine&>(*d.text.FindCtrl("text")); }
    static QString Shown(const CEdit& edit) { return qobject_cast<QLineEdit*>(edit.widget())->text(); }
    static QString Shown(FcEditLine& box) { return Shown(box.edit); }

    // Types "Caf\u00E9 \u0141\u00F3d\u017A \u20AC5" over the name in edit,
    // then pastes " \u017B\u00F3\u0142w" at its end: the box shows what a
    // name keeps, and the note names what it cannot.
    static void EnterName(CEdit& edit) {
        XClick(ScreenPoint(edit, CPoint(5, 5)));
        XDo({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        TypeAt(edit, QStringLiteral("Caf\u00E9 \u0141\u00F3d\u017A \u20AC5"));
        EXPECT_EQ(Shown(edit), QStringLiteral("Caf\u00E9 \u00F3d \u20AC5"));
        EXPECT_EQ(BalloonTipText(&edit), NameNote(QStringLiteral("\u0141 \u017A")));
        PasteAtEnd(QStringLiteral(" \u017B\u00F3\u0142w"));
        EXPECT_EQ(Shown(edit), QStringLiteral("Caf\u00E9 \u00F3d \u20AC5")) << "a paste is refused whole";
        EXPECT_EQ(BalloonTipText(&edit), NameNote(QStringLiteral("\u0141 \u017A \u017B \u0142")));
    }
    // Whether the note on the screen covers the point p of the screen.
    static bool NoteCovers(CPoint p) {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() == Qt::ToolTip && w->geometry().contains(QPoint(p.x, p.y)))
                return true;
        return false;
    }
    // A click of the X server's pointer on the button id of the modal d,
    // where the note lies over it: the dialog is gone after it.
    static void ClickUnderNote(CDialog& d, int id) {
        Ending end(d, IDCANCEL);
        const CPoint at = ScreenPoint(*d.GetDlgItem(id), CPoint(10, 5));
        EXPECT_TRUE(NoteCovers(at));
        XClick(at);
        EXPECT_FALSE(d.widget() && d.widget()->isVisible()) << "the first click on the button acts";
    }
    // The name the user's way to field leads to, entered with EnterName;
    // answers the name then kept.
    std::string NameEntered(NameField field) {
        switch (field) {
        case NameField::ObjectId: {
            StartOnATemplate();
            auto* text = dynamic_cast<KxText*>(scene().objs.back());
            if (!text) return "no text";
            StyleDlg* d = DoubleClick(*text);
            if (!d) return "no style dialog";
            EXPECT_TRUE(ChooseInList(d->m_combo, 0)); // "General"
            EXPECT_EQ(d->cur, &d->general);
            EnterName(dynamic_cast<FcEditLine&>(*d->general.FindCtrl("objname")).edit);
            XClick(ScreenPoint(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE), CPoint(10, 10)));
            EXPECT_EQ(ActiveStyleDlg(), nullptr);
            return text->name;
        }
        case NameField::StyleName: {
            StartOnATemplate();
            auto* text = dynamic_cast<KxText*>(scene().objs.back());
            if (!text) return "no text";
            ClickText(*text);
            EXPECT_EQ(scene().GetCurrent(), text);
            modals.push_back([](CDialog& d) {
                ASSERT_TRUE(Activated(d));
                EXPECT_EQ(d.GetWindowText(), "Save As Style Template");
                EnterName(dynamic_cast<CEdit&>(*d.GetDlgItem(GradName::IDC_NAME)));
                ClickUnderNote(d, IDOK);
            });
            XDo({QStringLiteral("key"), QStringLiteral("alt+s")});
            ExpectAllAnswered();
            StrArray names;
            StBase::stlib.GetNames(names);
            return names.IsEmpty() ? "no style" : names[0];
        }
        case NameField::PresetName: {
            StartOnATemplate();
            std::string kept = "no preset";
            modals.push_back([&kept](CDialog& d) {
                Ending end(d, IDCANCEL);
                ASSERT_TRUE(Activated(d));
                auto& bar = dynamic_cast<GradientBar&>(d);
                const size_t before = bar.presets.size();
                XClick(ScreenPoint(*d.GetDlgItem(IDC_GRAD_SAVE), CPoint(10, 5)));
                ASSERT_EQ(bar.presets.size(), before + 1);
                kept = bar.presets.back()->name;
            });
            modals.push_back([](CDialog& d) {
                ASSERT_TRUE(Activated(d));
                EXPECT_EQ(d.GetWindowText(), "Gradient Preset Name");
                EnterName(dynamic_cast<CEdit&>(*d.GetDlgItem(GradName::IDC_NAME)));
                ClickUnderNote(d, IDOK);
            });
            GradDef g;
            AddGradientStop(g, 0, 1, {0, 240, 120});
            AddGradientStop(g, 1, 1, {160, 240, 120});
            GradientBar(&main()).Edit(&g, &main());
            ExpectAllAnswered();
            return kept;
        }
        }
        return std::string();
    }
};

} // namespace

TEST_F(TextCodePageWmTest, ATextKeepsWhatItsFontsCodePageHoldsAndTellsAtOnceWhatItCannot) {
    for (const CodePageCase& c : kCases) {
        SCOPED_TRACE(c.font);
        StartOnATemplate();
        ASSERT_TRUE(FtLib::IsFont(kEastEurope));
        KxText* text = nullptr;
        {
            SCOPED_TRACE("Edit > New Text..., its font chosen in the style page that comes up");
            ClickPasteboard();
            ASSERT_TRUE(XMenu(1, kEditNewText));
            text = dynamic_cast<KxText*>(scene().objs.back());
            ASSERT_NE(text, nullptr);
            StyleDlg* d = ActiveStyleDlg();
            ASSERT_TRUE(d && Activated(*d) && d->cur == &d->text);
            auto& fonts = dynamic_cast<FcComboBox&>(*d->text.FindCtrl("font"));
            int at = 0;
            while (at < FtLib::GetNumFonts() && FtLib::GetFontName(at) != c.font)
                ++at;
            ASSERT_TRUE(ChooseInList(fonts.combo, at));
            ASSERT_EQ(text->font, c.font);
            XClick(ScreenPoint(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE), CPoint(10, 10)));
            ASSERT_EQ(ActiveStyleDlg(), nullptr);
        }
        {
            SCOPED_TRACE("typed on the canvas at the end of the text");
            ASSERT_TRUE(Activated(main()));
            ASSERT_EQ(scene().GetCurrent(), text);
            const std::string before = text->text;
            TypeAt(main().view, QStringLiteral(" \u0141\u00F3d\u017A"));
            EXPECT_EQ(text->text, before + c.typedOnCanvas);
            EXPECT_EQ(BalloonTipText(&main().view), c.canvasNote);
        }
        {
            SCOPED_TRACE("typed into the style dialog's text box");
            StyleDlg* d = DoubleClick(*text);
            ASSERT_NE(d, nullptr);
            FcEditLine& box = TextBox(*d);
            XClick(ScreenPoint(box.edit, CPoint(5, 5)));
            XDo({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            TypeAt(box.edit, QStringLiteral("Caf\u00E9 \u0141\u00F3d\u017A \u20AC5"));
            EXPECT_EQ(Shown(box), c.box) << "the box shows what the text keeps";
            EXPECT_EQ(text->text, c.boxBytes);
            EXPECT_EQ(BalloonTipText(&box.edit), c.boxNote);
            EXPECT_EQ(ActiveStyleDlg(), d) << "the note leaves the dialog active";

            SCOPED_TRACE("pasted at the end of the box");
            QGuiApplication::clipboard()->setText(QStringLiteral(" \u017B\u00F3\u0142w"));
            XDo({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("ctrl+v")});
            EXPECT_EQ(Shown(box), c.pasted);
            EXPECT_EQ(text->text, c.pastedBytes);
            EXPECT_EQ(BalloonTipText(&box.edit), c.pasteNote);
            XClick(ScreenPoint(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE), CPoint(10, 10)));
            ASSERT_EQ(ActiveStyleDlg(), nullptr);
        }
        {
            SCOPED_TRACE("saved, and opened again in a new run");
            AnswerFile("work.vumo", false);
            ASSERT_TRUE(Menu(0, 5)); // "Save"
            ExpectAllAnswered();
            ASSERT_TRUE(Menu(0, 13)); // "Exit"
            ExpectAllAnswered();
            ASSERT_FALSE(main().IsWindowAlive());
            EXPECT_EQ(End(), 0);
            modals.push_back([](CDialog& d) {
                auto* lib = dynamic_cast<VmTmpLib*>(&d);
                ASSERT_NE(lib, nullptr) << d.GetWindowText();
                Click(*lib->GetDlgItem(IDC_TMP_LOAD));
            });
            AnswerFile("work.vumo", true);
            Start();
            ExpectAllAnswered();
            auto* again = dynamic_cast<KxText*>(scene().objs.back());
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text, c.pastedBytes);
            StyleDlg* d = DoubleClick(*again);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(Shown(TextBox(*d)), c.pasted);
            XClick(ScreenPoint(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE), CPoint(10, 10)));
        }
        main().DestroyWindow();
        End();
        std::filesystem::remove(files / "work.vumo");
    }
}

TEST_F(TextCodePageWmTest, ANoteNamesCharactersBeyondSixteenBitsAsThemselves) {
    StartOnATemplate();
    auto* text = dynamic_cast<KxText*>(scene().objs.back());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(FtLib::TextCodePage(text->font), 1252) << text->font;
    StyleDlg* d = DoubleClick(*text);
    ASSERT_NE(d, nullptr);
    FcEditLine& box = TextBox(*d);
    const QString before = Shown(box);
    XClick(ScreenPoint(box.edit, CPoint(5, 5)));
    // Characters beyond 16 bits, each named as itself.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \U0001F600\U0001D11E"));
    XDo({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("ctrl+v")});
    EXPECT_EQ(Shown(box), before);
    EXPECT_EQ(BalloonTipText(&box.edit),
              QStringLiteral("Cannot keep \U0001F600 \U0001D11E: the font \"%1\" writes its text in the ANSI charset "
                             "(code page 1252), which lacks them. Choose a font installed with a charset that "
                             "has them.")
                  .arg(QString::fromStdString(text->font)));
    XClick(ScreenPoint(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE), CPoint(10, 10)));
}

TEST_F(TextCodePageWmTest, ANameKeepsWhatTheAnsiCodePageHoldsAndTellsAtOnceWhatItCannot) {
    const struct {
        const char* name;
        NameField field;
    } fields[] = {
        {"Object ID", NameField::ObjectId},
        {"Save Style name", NameField::StyleName},
        {"gradient preset name", NameField::PresetName},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(NameEntered(f.field), "Caf\xE9 \xF3\x64 \x80\x35");
        main().DestroyWindow();
        End();
    }
}

// The note under the name in the Save Style dialog lies over its buttons: a
// click on either goes through the note and acts at once.
TEST_F(TextCodePageWmTest, AButtonUnderTheNameNoteActsOnTheFirstClick) {
    const struct {
        const char* name;
        int button;
        bool saved; // whether the style "Style A" is saved then
    } cases[] = {
        {"Cancel", IDCANCEL, false},
        {"Save", IDOK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnATemplate();
        auto* text = dynamic_cast<KxText*>(scene().objs.back());
        ASSERT_NE(text, nullptr);
        ClickText(*text);
        StrArray names;
        StBase::stlib.GetNames(names);
        const int before = names.GetSize();
        ASSERT_FALSE(HasString(names, "Style A"));
        modals.push_back([&c](CDialog& d) {
            ASSERT_TRUE(Activated(d));
            auto& edit = dynamic_cast<CEdit&>(*d.GetDlgItem(GradName::IDC_NAME));
            XClick(ScreenPoint(edit, CPoint(5, 5)));
            XDo({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            TypeAt(edit, QStringLiteral("Style A\u0141"));
            EXPECT_EQ(BalloonTipText(&edit), NameNote(QStringLiteral("\u0141")));
            ClickUnderNote(d, c.button);
        });
        XDo({QStringLiteral("key"), QStringLiteral("alt+s")});
        ExpectAllAnswered();
        names.RemoveAll();
        StBase::stlib.GetNames(names);
        EXPECT_EQ(names.GetSize(), before + (c.saved ? 1 : 0));
        EXPECT_EQ(HasString(names, "Style A"), c.saved ? 1 : 0);
        main().DestroyWindow();
        End();
    }
}

// Characters that a code page would write as nothing (tag characters) are
// refused like the rest, and a character that shows nothing alone is named
// by its code point.
TEST_F(TextCodePageWmTest, CharactersWrittenAsNothingAreRefusedWithANote) {
    const struct {
        const char* name;
        QString pasted;
        QString named;
    } cases[] = {
        {"a flag of tag characters",
         QStringLiteral("\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"),
         QStringLiteral("\U0001F3F4 U+E0067 U+E0062 U+E0065 U+E006E U+E007F")},
        {"one tag character", QStringLiteral("a\U000E0041"), QStringLiteral("U+E0041")},
        {"a variation selector", QStringLiteral("\u2764\uFE0F"), QStringLiteral("\u2764 U+FE0F")},
        {"a byte order mark", QStringLiteral("b\uFEFF"), QStringLiteral("U+FEFF")},
    };
    StartOnATemplate();
    auto* text = dynamic_cast<KxText*>(scene().objs.back());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(FtLib::TextCodePage(text->font), 1252) << text->font;
    const QString note = QStringLiteral("Cannot keep %1: the font \"%2\" writes its text in the ANSI charset "
                                        "(code page 1252), which lacks %3. Choose a font installed with a "
                                        "charset that has %3.");
    const QString font = QString::fromStdString(text->font);
    {
        SCOPED_TRACE("typed on the canvas into the selected text");
        ClickText(*text);
        ASSERT_EQ(scene().GetCurrent(), text);
        const std::string before = text->text;
        TypeAt(main().view, QStringLiteral("\U000E0041"));
        EXPECT_EQ(text->text, before);
        EXPECT_EQ(BalloonTipText(&main().view), note.arg(QStringLiteral("U+E0041"), font, QStringLiteral("it")));
    }
    StyleDlg* d = DoubleClick(*text);
    ASSERT_NE(d, nullptr);
    FcEditLine& box = TextBox(*d);
    XClick(ScreenPoint(box.edit, CPoint(5, 5)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = Shown(box);
        const std::string kept = text->text;
        // A new note, not one joined to the last (a loaded machine may run
        // the note's timer late).
        ASSERT_TRUE(SettleUntil([&] { return BalloonTipText(&box.edit).isEmpty(); }, kBalloonTipMs + 10000));
        PasteAtEnd(c.pasted);
        EXPECT_EQ(Shown(box), shown);
        EXPECT_EQ(text->text, kept);
        const bool one = c.named.count(QLatin1Char(' ')) == 0;
        EXPECT_EQ(BalloonTipText(&box.edit),
                  note.arg(c.named, font, one ? QStringLiteral("it") : QStringLiteral("them")));
    }
    XClick(ScreenPoint(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE), CPoint(10, 10)));
}

// The test string of the font installation is written in the chosen
// charset's code page, as its preview reads it.
TEST_F(TextCodePageWmTest, TheFontPreviewsTestStringKeepsWhatTheChosenCharsetHolds) {
    StartOnATemplate();
    bool ran = false;
    modals.push_back([&](CDialog& dlg) {
        ran = true;
        Ending end(dlg, IDCANCEL);
        ASSERT_TRUE(Activated(dlg));
        auto& d = dynamic_cast<InstallFonts&>(dlg);
        auto& test = dynamic_cast<CEdit&>(*d.GetDlgItem(IDC_FINST_TEST));
        ASSERT_TRUE(ChooseInList(d.m_cs, 1)); // "East Europe"
        ASSERT_FALSE(d.face.empty()) << "a family has that charset";
        XClick(ScreenPoint(test, CPoint(5, 5)));
        XDo({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        TypeAt(test, QStringLiteral("\u0141\u00F3d\u017A \u20AC5"));
        EXPECT_EQ(Shown(test), QStringLiteral("\u0141\u00F3d\u017A \u20AC5"));
        EXPECT_EQ(d.preview.GetWindowText(), "\xA3\xF3\x64\x9F \x80\x35");
        EXPECT_TRUE(BalloonTipText(&test).isEmpty());

        SCOPED_TRACE("the ANSI charset chosen, and a letter it lacks typed");
        ASSERT_TRUE(ChooseInList(d.m_cs, 0)); // "ANSI"
        EXPECT_EQ(Shown(test), QStringLiteral("?\u00F3d? \u20AC5")) << "the box shows what the preview reads";
        EXPECT_EQ(d.preview.GetWindowText(), "?\xF3\x64? \x80\x35");
        XClick(ScreenPoint(test, CPoint(5, 5)));
        XDo({QStringLiteral("key"), QStringLiteral("End")});
        TypeAt(test, QStringLiteral("\u0142"));
        EXPECT_EQ(Shown(test), QStringLiteral("?\u00F3d? \u20AC5"));
        EXPECT_EQ(BalloonTipText(&test),
                  QStringLiteral("Cannot keep \u0142: the font \"%1\" writes its text in the ANSI charset (code page "
                                 "1252), which lacks it. Choose a font installed with a charset that has it.")
                      .arg(QString::fromStdString(d.face)));
    });
    RunInstallFonts(&main());
    EXPECT_TRUE(ran);
    ExpectAllAnswered();
}
