#include "app/tools/ToolFixture.h"
#include "controls/GradName.h"
#include "controls/SMenu.h"
#include "platform/core/DataFolders.h"
#include "scene/KxText.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

class ToolStylesTest : public ToolFixture {
  protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(UserDataFolder(), ec);
        ToolFixture::TearDown();
    }
    // The window sized so that the grid is 210 x 410: 5 x 10 cells.
    ToolStyles& Styles() {
        ToolStyles& t = mw->tstyles;
        CRect r;
        t.GetWindowRect(&r);
        t.MoveWindow(r.left, r.top, 230, 470);
        t.stylelib.RedrawWindow();
        PumpMessages();
        return t;
    }
    static std::vector<std::string> Names(const ComboList& c) { return {c.names.begin(), c.names.end()}; }
    // A red square in the document, selected when sel.
    static KxShape* AddSquare(bool sel) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(StBase::gscene, KXT_SHAPE, 1));
        MakeSquareShape(*s, 100, 100, 60);
        s->selected = sel;
        StBase::gscene->selected = StBase::gscene->selected || sel;
        return s;
    }
    static HlsColor Fill(KxObj* o) { return static_cast<KxShape*>(o)->gradient.color; }
};

} // namespace

TEST_F(ToolStylesTest, TheGridDividesItsAreaIntoCellsOfAtLeastFortyPixels) {
    ToolStyles& t = Styles();
    EXPECT_EQ(Names(t.combo), (std::vector<std::string>{"Gold", "Blue Glass", "Neon"}));
    StyleLibCtrl& g = t.stylelib;
    EXPECT_EQ(g.columns, 5);
    EXPECT_EQ(g.rows, 10);
    EXPECT_EQ(g.CellRect(0, 0), CRect(0, 0, 42, 41));
    EXPECT_EQ(g.CellRect(4, 9), CRect(168, 369, 210, 410));
    // Each sample lies on its cell's centre; the cell's corner shows the ground.
    EXPECT_NE(At(g, 21, 20), At(g, 2, 20));
    EXPECT_NE(At(g, 189, 389), At(g, 170, 389));

    // A grid lower than one cell has no cells and takes no clicks.
    g.MoveWindow(10, 50, 210, 30);
    g.RedrawWindow();
    EXPECT_EQ(g.columns, 0);
    EXPECT_EQ(g.rows, 0);
    AddSquare(true);
    QtClick(g, CPoint(20, 15));
    EXPECT_EQ(StBase::gscene->pundo, -1);
    EXPECT_TRUE(ToMain(WM_SCENE_CHANGED).empty());
}

TEST_F(ToolStylesTest, TheWheelAndTheArrowKeysStepThroughTheEntriesAndWrap) {
    ToolStyles& t = Styles();
    struct Case {
        bool wheel;
        int delta; // wheel delta, or a key
        Qt::KeyboardModifiers mods;
        int cur;
    } cases[] = {
        {true, 40, {}, 0},  {true, 40, {}, 0},   {true, 40, {}, 1}, {true, 120, {}, 2},
        {true, 120, {}, 0}, {true, -120, {}, 2}, {false, Qt::Key_Left, {}, 1},
        {false, Qt::Key_Up, {}, 0}, {false, Qt::Key_Down, {}, 1}, {false, Qt::Key_Right, {}, 2},
        {false, Qt::Key_Right, Qt::ControlModifier, 2}, {false, Qt::Key_Left, Qt::AltModifier, 2},
    };
    for (const Case& c : cases) {
        if (c.wheel)
            QtWheel(t, CPoint(60, 200), c.delta);
        else
            Key(t, c.delta, {}, c.mods);
        EXPECT_EQ(t.combo.cur, c.cur) << c.wheel << " " << c.delta;
        EXPECT_EQ(t.stylelib.entry, c.cur);
    }
    // Over the frame the wheel does nothing.
    QtWheel(t, CPoint(3, 200), 120);
    EXPECT_EQ(t.combo.cur, 2);
}

TEST_F(ToolStylesTest, AStyleAppliedAndRemovedAgainRewritesTheLibraryFile) {
    ToolStyles& t = Styles();
    KxShape* shape = AddSquare(true);
    KxShape* other = AddSquare(false);
    const HlsColor before = Fill(shape);
    QtClick(t.stylelib, CPoint(21, 20)); // row 0: the entry's own hue
    EXPECT_EQ(StBase::gscene->pundo, 0); // one undo step
    EXPECT_EQ(Fill(shape).h, 0.0f);
    EXPECT_EQ(Fill(shape).s, 240.0f);
    EXPECT_NE(Fill(shape).l, before.l);
    EXPECT_EQ(Fill(other).l, before.l);
    EXPECT_EQ(ToMain(WM_SCENE_CHANGED).size(), 1u);
    StBase::gscene->Undo();
    EXPECT_EQ(Fill(static_cast<KxObj*>(StBase::gscene->objs[0])).l, before.l);

    // Delete asks; Cancel keeps the entry, OK removes it from the file.
    {
        MessageBoxRecorder cancel(IDCANCEL);
        Key(t, Qt::Key_Delete);
        EXPECT_EQ(cancel.texts(), std::vector<std::string>{"Are you sure you wish to remove this style?"});
    }
    EXPECT_EQ(Names(t.combo).size(), 3u);
    EXPECT_FALSE(fs::exists(UserDataFolder() + "/style.dat"));
    Key(t, Qt::Key_Right);
    MessageBoxRecorder ok(IDOK);
    Key(t, Qt::Key_Delete);
    EXPECT_EQ(Names(t.combo), (std::vector<std::string>{"Gold", "Neon"}));
    EXPECT_EQ(t.combo.cur, 0);
    EXPECT_EQ(t.stylelib.entry, 0);
    // The file holds the rest, and nothing but its lock was left beside it.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(UserDataFolder())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"style.dat", "style.dat.lock"}));
    KxStyleLib back;
    ASSERT_EQ(back.LoadLib(UserDataFolder() + "/style.dat"), 1);
    StrArray names;
    back.GetNames(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"Gold", "Neon"}));
}

TEST_F(ToolStylesTest, AStyleSavedAsTemplateIsShownAppliedAndRemovedByTheWindow) {
    ToolStyles& t = Styles();
    KxShape* saved = AddSquare(true);
    saved->gradient.color = HlsColor{160, 200, 90};
    SetModalHook([](CDialog& d) {
        Type(*d.GetDlgItem(GradName::IDC_NAME), "Mine");
        Click(*d.GetDlgItem(IDOK));
    });
    Key(*mw, Qt::Key_S, QString(), Qt::AltModifier); // "Save As Style Template"
    SetModalHook(nullptr);
    EXPECT_EQ(Names(t.combo), (std::vector<std::string>{"Mine", "Gold", "Blue Glass", "Neon"}));
    EXPECT_EQ(t.combo.cur, 0);

    // A sample of the entry shown applies that entry's style.
    KxShape* target = AddSquare(false);
    saved->selected = 0;
    target->selected = 1;
    QtClick(t.stylelib, Centre(t.stylelib.CellRect(0, 0)));
    EXPECT_EQ(Fill(target).h, 160.0f);

    // Delete removes the entry shown, from the window and from the file.
    MessageBoxRecorder ok(IDOK);
    Key(t, Qt::Key_Delete);
    EXPECT_EQ(Names(t.combo), (std::vector<std::string>{"Gold", "Blue Glass", "Neon"}));
    KxStyleLib back;
    ASSERT_EQ(back.LoadLib(UserDataFolder() + "/style.dat"), 1);
    StrArray names;
    back.GetNames(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Gold", "Blue Glass", "Neon"}));
}

// A style saved, or removed, where the library file cannot be stored is
// told with the reason, and the window goes on listing what the file holds:
// no lock can be made (a folder in its place, a read-only folder), there is
// no home folder, or the new file cannot be written (a read-only folder
// holding the user's copy and its lock).
TEST_F(ToolStylesTest, AStyleThatCannotBeStoredIsToldAndNotListed) {
    ToolStyles& t = Styles();
    AddSquare(true);
    const std::vector<std::string> stored{"Gold", "Blue Glass", "Neon"};
    const std::string copy = UserDataFolder() + "/style.dat", lock = copy + ".lock";
    const std::string fail = "File could not be saved: ";
    enum Fault { kLockFolder, kNoHome, kReadOnly, kReadOnlyWithCopy };
    const struct Case {
        const char* what;
        Fault fault;
    } cases[] = {
        {"a folder named as the lock", kLockFolder},
        {"no home folder", kNoHome},
        {"a read-only folder", kReadOnly},
        {"a read-only folder holding the user's copy", kReadOnlyWithCopy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(UserDataFolder(), ec);
        fs::create_directories(UserDataFolder());
        std::optional<ScopedEnv> data, home;
        std::optional<ReadOnlyFolder> readOnly;
        std::string told;
        if (c.fault == kLockFolder) {
            fs::create_directory(lock);
            told = fail + copy + "\nIts lock could not be made: " + lock + "\n" + std::strerror(EISDIR);
        } else if (c.fault == kNoHome) {
            data.emplace("XDG_DATA_HOME", nullptr);
            home.emplace("HOME", nullptr);
            told = fail + "style.dat\nThere is no home folder to keep user files in: "
                          "neither HOME nor XDG_DATA_HOME names one";
        } else {
            if (c.fault == kReadOnlyWithCopy) {
                ASSERT_EQ(StBase::stlib.SaveLib(copy), 1);
                std::ofstream(lock).flush();
            }
            readOnly.emplace(UserDataFolder());
            if (readOnly->Writable()) GTEST_SKIP() << "this user can write into any folder";
            const std::string reason = std::strerror(readOnly->immutable() ? EPERM : EACCES);
            told = fail + copy + (c.fault == kReadOnly ? "\nIts lock could not be made: " + lock : "") +
                   "\n" + reason;
        }
        MessageBoxRecorder boxes(IDOK);
        SetModalHook([](CDialog& d) {
            Type(*d.GetDlgItem(GradName::IDC_NAME), "Mine");
            Click(*d.GetDlgItem(IDOK));
        });
        Key(*mw, Qt::Key_S, QString(), Qt::AltModifier); // "Save As Style Template"
        SetModalHook(nullptr);
        EXPECT_EQ(Names(t.combo), stored);
        Key(t, Qt::Key_Delete);
        EXPECT_EQ(Names(t.combo), stored);
        EXPECT_EQ(boxes.texts(),
                  (std::vector<std::string>{told, "Are you sure you wish to remove this style?", told}));
    }
}

TEST_F(ToolStylesTest, ACellAppliesTheVariantOfItsColumnAndRow) {
    // Five columns and ten rows over the entry's colour (hue 0, saturation
    // 240, lightness 120): a row turns the hue by 239 / 9, a column steps
    // the lightness by 25 from the middle one.
    ToolStyles& t = Styles();
    ASSERT_EQ(t.stylelib.columns, 5);
    ASSERT_EQ(t.stylelib.rows, 10);
    KxShape* shape = AddSquare(true);
    const struct {
        int column, row;
        HlsColor look;
    } cases[] = {
        {2, 1, {26.555555f, 240, 120}},
        {0, 3, {79.666664f, 240, 70}},
        {4, 2, {53.111111f, 240, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", row " << c.row);
        QtClick(t.stylelib, Centre(t.stylelib.CellRect(c.column, c.row)));
        const HlsColor got = Fill(shape);
        EXPECT_NEAR(got.h, c.look.h, 1e-3);
        EXPECT_FLOAT_EQ(got.s, c.look.s);
        EXPECT_FLOAT_EQ(got.l, c.look.l);
    }
}

TEST_F(ToolStylesTest, WithNothingSelectedAMenuMakesANewTextWithTheStyle) {
    ToolStyles& t = Styles();
    t.MoveWindow(100, 100, 230, 470); // the menu fits on the screen beside it
    QtClick(t.stylelib, CPoint(63, 61)); // column 1, row 1
    SMenu* menu = t.stylelib.menu.get();
    ASSERT_TRUE(menu && menu->open);
    CRect mr;
    menu->GetWindowRect(&mr);
    EXPECT_EQ(mr.TopLeft(), ScreenPoint(t.stylelib, CPoint(63, 61)));
    std::vector<std::string> texts;
    for (const auto& item : menu->items) texts.push_back(item->kind == MenuButton::kSeparator ? "-" : item->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"No Shapes Selected", "-", "Apply to New Shape", "Apply to New Text",
                                               "-", "Cancel"}));
    EXPECT_EQ(StBase::gscene->objs.size(), 0u);

    QtPress(*menu->GetItem(2), CPoint(40, 10));
    ASSERT_EQ(StBase::gscene->objs.size(), 1u);
    auto* text = dynamic_cast<KxText*>(StBase::gscene->objs[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "New Text");
    EXPECT_EQ(text->selected, 1u);
    std::unique_ptr<KxShape> variant(StBase::stlib.MakeVariant(0, 1, 1, 5, 10));
    EXPECT_EQ(Fill(text).h, Fill(variant.get()).h);
    EXPECT_EQ(Fill(text).l, Fill(variant.get()).l);
    EXPECT_EQ(t.stylelib.held, nullptr);
    EXPECT_EQ(ToMain(WM_SCENE_CHANGED).size(), 1u);
}

TEST_F(ToolStylesTest, AnEmptyLibraryShowsEmptyInTheChooser) {
    StBase::stlib.Clear();
    Restart();
    EXPECT_EQ(Names(mw->tstyles.combo), std::vector<std::string>{"Empty"});
    mw->tstyles.Refresh();
    EXPECT_EQ(Names(mw->tstyles.combo), std::vector<std::string>{"Empty"});
    // Delete has nothing to remove and asks nothing.
    MessageBoxRecorder boxes;
    Key(mw->tstyles, Qt::Key_Delete);
    EXPECT_TRUE(boxes.texts().empty());
}
